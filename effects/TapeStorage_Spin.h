#pragma once
// A tape reel spinning fast about its x axis; the angles shown lag the count by one frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TapeStorage_Spin : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  tv::Vec3 angle{0, 90, 90};
  float speed = 0;
};
