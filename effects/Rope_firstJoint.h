#pragma once
// The top joint of a hanging rope, swaying about its rest pose on x and z out of step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Rope_firstJoint : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  float xSinVal = 0, zSinVal = 0;
  float xRange = 0, zRange = 0;
  tv::Vec3 rest{0};
};
