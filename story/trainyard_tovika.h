#pragma once
// A figure of the trainyard dream. It walks along +x on its clip's root motion and starts again
// at local x -100 once past 0; when the yard's trigger fires it floats up, twisted, for the rest
// of the scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class trainyard_tovika : public tv::Behaviour {
 public:
  static constexpr float randomJointAmount = 45;  // degrees either way
  static constexpr float kRestartX = -100;

  void update() override;
  // Each call starts one more levitation (a second one runs beside the first).
  void Start_Levitate();
  tv::Routine Levitate();
};
