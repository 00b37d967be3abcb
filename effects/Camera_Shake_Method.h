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

  // Every call shakes on its own; overlapping shakes all end on the angles given.
  void Shake_Camera_void(float angle_x, float angle_y, float angle_z);

 private:
  tv::Routine shake(tv::Vec3 angles);
};
