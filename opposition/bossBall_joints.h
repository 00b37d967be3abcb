#pragma once
// A ball joint of the boss that wobbles about its rest place on smooth noise.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class bossBall_joints : public tv::Behaviour {
 public:
  float movementRange = 3;
  tv::Vec3 origLP{0};
  float nX = 0, nY = 0, nZ = 0;
  float nInc = 1;  // noise advance per second
  tv::Vec3 noisePos{0};
  void start() override;
  void update() override;
};
