#pragma once
// A prop spinning steadily about its own z axis at a random rate. A disabled one neither turns
// nor, before its first enabled frame, draws its rate and start angle.
#include "engine/core/Component.h"

class Rotate_Obj : public tv::Behaviour {
 public:
  float speed = 0;  // degrees per second of game time, drawn at start

  void start() override;
  void update() override;
};
