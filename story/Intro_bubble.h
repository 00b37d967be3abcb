#pragma once
// A bubble rising on a small circle between two heights, then starting again at the bottom.
#include "engine/core/Component.h"

class Intro_bubble : public tv::Behaviour {
 public:
  float x = 0, z = 0;
  float start_ = -0.8f, end = 2.2f;  // local heights ("start" in scenes)
  float speed = 0;

  void start() override;
  void update() override;

 private:
  void PickAngle();
};
