#pragma once
// A hackable pillar of the boss arena. Each pillar adds itself to Input_script's list.
#include "engine/core/Component.h"

class HackableMonolith : public tv::Behaviour {
 public:
  bool recalling = false;  // held in its past while a rewind runs
  float percentage = 0;    // hack progress
  bool unlocked = false;

  virtual void InitiateRecall(int) { recalling = true; }
  virtual void ResetPastFrames() {}
};
