#pragma once
// A finger twitching on noise around its rest angles.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class fingerFun : public tv::Behaviour {
 public:
  static constexpr float range = 25;
  static constexpr float speedMult = 5;

  void start() override;
  void update() override;

 private:
  tv::Vec3 rest{0};
  float nx = 0, ny = 0, nz = 0;
};
