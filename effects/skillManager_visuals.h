#pragma once
// A random tangle of line points, redrawn when Space goes down.
#include "engine/core/Component.h"

class skillManager_visuals : public tv::Behaviour {
 public:
  int vertCount = 90;
  float randRange = 100;

  void update() override;
  void SetNewPositions();
};
