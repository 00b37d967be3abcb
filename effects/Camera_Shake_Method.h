#pragma once
// Shakes the main camera about given angles for 75 physics steps (the boss's jump landings).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Camera_Shake_Method : public tv::Behaviour {
 public:
  static constexpr int kSteps = 75;
  static constexpr int kFullSteps = 51;  // full strength, then it dies away
  static constexpr float kAmount = 3;

  // Every call shakes on its own; overlapping shakes both write each step and the angles end on
  // the base of the one that finishes last.
  void Shake_Camera_void(tv::Vec3 angle);
  void Shake_Camera_void(float angle_x, float angle_y, float angle_z) {
    Shake_Camera_void(tv::Vec3(angle_x, angle_y, angle_z));
  }
  tv::Routine Shake_Camera(tv::Vec3 angle);
};
