#pragma once
// The level goal (tag "End"). The avatar stops at it while it is locked and wins on touching it
// once it is open.
#include "engine/core/Component.h"

class EndGoal : public tv::Behaviour {
 public:
  bool unlocked = false;

  void PlayerWins();
  // Opens the goal: the last security terminal of its group was hacked.
  void Unlock();
};
