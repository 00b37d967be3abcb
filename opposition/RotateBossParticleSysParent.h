#pragma once
// Turns the boss's particle parent slowly about the vertical.
#include "engine/core/Component.h"

class RotateBossParticleSysParent : public tv::Behaviour {
 public:
  float speed = 10;  // degrees per second
  void fixedUpdate() override;
};
