#pragma once
// A hackable pillar of the boss arena. Each pillar adds itself to Input_script's list.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class HackableMonolith : public tv::Behaviour, public RewindParticipant {
 public:
  bool recalling = false;  // held in its past while a rewind runs
  float percentage = 0;    // hack progress
  bool unlocked = false;

  void InitiateRecall(int) override { recalling = true; }
  void ExitRecall() override { recalling = false; }
  void ResetPastFrames() override {}
  void Reset() override {
    percentage = 0;
    unlocked = false;
  }
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Registered(), RewindPlaces(80, {C::WorldFrame, C::Exit, C::Restart, C::RestartRefill})};
  }
};
