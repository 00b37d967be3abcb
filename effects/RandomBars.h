#pragma once
// A bar that stands scattered or assembled by how far along x the avatar is at scene start.
#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RandomBars : public tv::Behaviour {
 public:
  float range = 40;
  tv::Vec3 startPos{0}, endPos{65, 1.5f, 1.5f}, startAngle{0}, endAngle{0};
  float lerpVal = 0;

  void awake() override;

 private:
  decor::IdleNotice idle;
};
