#pragma once
// A hovering robot that waves its arms out of step, sways its body and keeps looking at the
// camera. Without arms or body it says so once and stays still.
#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Space_bot : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> armL, armR, body;
  float speedMult = 1;
  float rotMult = 1;

  void start() override;
  void update() override;
  void UpdateArmAngle(float timeDif);

 private:
  float noiseArmL = 0, noiseArmR = 0;
  float yAngleSinVal = 0;
  tv::Ref<tv::GameObject> cam;
  decor::IdleNotice idle;
};
