#pragma once
// A jagged graph on a monitor, shown while the avatar stands within 3 units and redrawn every
// third physics step (also while hidden).
#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

class computerScreen : public tv::Behaviour {
 public:
  static constexpr float playerDistThresh = 3;
  int lineCount = 20;
  int frameUpdate = 10;  // physics steps since the last redraw

  void start() override;
  void fixedUpdate() override;

 private:
  void draw();
  tv::LineRenderer* lr = nullptr;
  tv::Ref<tv::GameObject> player;
  decor::IdleNotice idle;
};
