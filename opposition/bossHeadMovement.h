#pragma once
// The boss's head bobs between two heights at random moments.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class bossHeadMovement : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> joint7;  // the head joint
  tv::Vec3 start_{-1.258349f, 0.12291f, -1.34792f};
  tv::Vec3 end_{-1.258349f, -0.55f, -1.34792f};
  float timer = 0;
  float timerLimit = 1;
  void start() override;
  void update() override;
};
