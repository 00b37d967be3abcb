#pragma once
// A model whose world yaw follows game time, 20 degrees a second.
#include "engine/core/Component.h"

class Spin_TiltBrushModel : public tv::Behaviour {
 public:
  void update() override;
};
