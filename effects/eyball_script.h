#pragma once
// Eyes whose animation speed wanders every one to three seconds.
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class eyball_script : public tv::Behaviour {
 public:
  std::vector<tv::Vec3> eyeAngles;

  void start() override;
  void update() override;
  // Rolls the eye to one of `eyeAngles` over a hundred physics steps.
  tv::Routine EyeRoll();

 private:
  tv::Animator* anim = nullptr;
  float timer = 0;
  float timeThresh = 1;
  decor::IdleNotice idle;
};
