#pragma once
// A streamed level section. A rewind relocks its exit gate at every world step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SecurityTerminal;

class Scene_activateObj : public tv::Behaviour {
 public:
  // The section's terminals, collected on first need.
  std::vector<tv::Ref<SecurityTerminal>> terminal_scripts;
  bool terminalsCollected = false;

  virtual void Lock_LevelEnd() {}
  // Level restart: the section's terminals go back to locked.
  virtual void ReLock();
};
