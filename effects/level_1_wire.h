#pragma once
// Lightning flickering between the object's children: a new zig-zag through them every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

class level_1_wire : public tv::Behaviour {
 public:
  tv::Ref<tv::LineRenderer> glass_lightning;
  int glass_lightning_count = 10;
  float scale = 0.2f;

  void start() override;
  void update() override;
};
