#pragma once
// The title menu's light, drifting slowly at random within x 40..90 and y -90..90 degrees.
#include "engine/core/Component.h"

class Introscreen_dirLight : public tv::Behaviour {
 public:
  static inline float speed = 20;  // largest drift, degrees per second
  float x = 40, y = 0;
  bool xFlip = false, yFlip = false;

  void start() override;
  void update() override;
};
