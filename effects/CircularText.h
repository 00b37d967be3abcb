#pragma once
// Letters of a UI text laid out on a circle that keeps turning in real time, also while the
// game is paused. The root is the first place of the circle and stays empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class CircularText : public tv::Behaviour {
 public:
  static constexpr float kRadius = 20;
  static constexpr float kSpeed = 20;  // degrees per real second

  void start() override;
  void update() override;

 private:
  std::vector<tv::RectTransform*> rects;
  std::vector<tv::Text*> texts;
  float zVal = 0;
};
