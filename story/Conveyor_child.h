#pragma once
// The row of riding figures: spreads them evenly along the belt at start.
#include "engine/core/Component.h"

class Conveyor_child : public tv::Behaviour {
 public:
  float childSpeed = 0;
  void start() override;
};
