#pragma once
// A scanner bed sliding in and out along its z axis, between -0.5 and 2.
#include "engine/core/Component.h"

class MRI_bedScript : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  float movementFloat = 0;
};
