#pragma once
// One figure riding the belt from its start to its end, then round again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Conveyor_cop : public tv::Behaviour {
 public:
  float lerpVal = 0;  // place along the belt, 0..1
  tv::Vec3 startPos{0}, endPos{0};
  float speed = 0.0085f;  // belt lengths per second, before the start-up factor

  void start() override;
  void update() override;
  void SetLerpVal(float v) { lerpVal = v; }
  void SetSpeed(float v) { speed = v; }
};
