#pragma once
// The ring drawn below a drone: 24 points closing a circle 8 units under the line's origin.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class LineRenderer;
}

class Drone_CircleViz : public tv::Behaviour {
 public:
  tv::Ref<tv::LineRenderer> lr;
  int vertCount = 24;
  float radius = 3.95f;
  float height = -8;

  void start() override;
};
