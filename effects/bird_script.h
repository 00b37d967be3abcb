#pragma once
// A bird roaming a 40 x 10 x 20 box above its parent on smooth noise, turning toward its heading.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class bird_script : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  float x = 0, y = 0, z = 0;
  tv::Vec3 lastPos{0};
};
