#pragma once
// One joint of a rope. Outside memory scenes the rope hangs frozen, moved only by its first
// joint's sway; in memory scenes it keeps the physics the scene gave it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RopeJoints : public tv::Behaviour {
 public:
  void awake() override;
  // Hands the joint back to physics (on) or freezes it, easing toward its remembered pose.
  void Activate_Or_Not(bool on);

 private:
  tv::Quat restRotation{1, 0, 0, 0};
  tv::Vec3 restPosition{0};
};
