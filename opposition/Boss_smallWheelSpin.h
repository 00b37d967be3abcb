#pragma once
// A small wheel of the wheeled boss, turning at its own speed; the arm on it speeds it up while
// punching.
#include "engine/core/Component.h"

class Boss_smallWheelSpin : public tv::Behaviour {
 public:
  bool customSpeed = false;  // keep the scene's spinSpeed
  float spinSpeed = 0;       // degrees per physics step
  static inline float spinSpeedSave = 0;
  float spinAngle = 0;

  void start() override;
  void fixedUpdate() override;
};
