#pragma once
// A streamed level section. A rewind relocks its exit gate at every world step.
#include "engine/core/Component.h"

class Scene_activateObj : public tv::Behaviour {
 public:
  virtual void Lock_LevelEnd() {}
  // Level restart: the section's terminals lock again.
  virtual void ReLock() {}
};
