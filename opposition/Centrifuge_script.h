#pragma once
// The centrifuge: a rewind participant. Its behaviour and history come with the hazards themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class Centrifuge_script : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::FirstTagged("Centrifuge"),
            RewindPlaces(50, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan})};
  }
};
