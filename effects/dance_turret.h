#pragma once
// A dancing turret head: turns about its yaw at a rate drawn anew every frame.
#include "engine/core/Component.h"

class dance_turret : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  float yAngle = 0;
  float speed = 0;
};
