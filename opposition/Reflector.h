#pragma once
// A laser mirror: a rewind participant. Its behaviour and history come with the hazards themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class Reflector : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Anywhere(), RewindPlaces(100, {C::WorldFrame, C::Exit, C::Rescan})};
  }
};
