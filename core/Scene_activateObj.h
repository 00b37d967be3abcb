#pragma once
// A streamed level section. A rewind relocks its exit gate at every world step.
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SecurityTerminal;

class Scene_activateObj : public tv::Behaviour, public RewindParticipant {
 public:
  // The section's terminals, collected on first need.
  std::vector<tv::Ref<SecurityTerminal>> terminal_scripts;
  bool terminalsCollected = false;

  virtual void Lock_LevelEnd() {}
  // Level restart: the section's terminals go back to locked.
  virtual void ReLock();

  // A section keeps no history: each world frame locks its exit again, and a restart relocks its
  // terminals before time runs again.
  void ResetPastFrames() override {}
  void InitiateRecall(int) override { Lock_LevelEnd(); }
  void ExitRecall() override {}
  void Reset() override { ReLock(); }
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Anywhere(), RewindPlaces(90, {C::WorldFrame, C::RestartBeforeClock})};
  }
};
