#pragma once
// The phase clock of a group of live wires: a rewind participant. Its behaviour and history come with the hazards
// themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class WIres_parent : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Tagged("Wires_parent"),
            RewindPlaces(40, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan})};
  }
};
