#pragma once
// A circle of 100 line points in the object's plane; the last point closes on the first.
#include "engine/core/Component.h"

class Line_DrawCircle : public tv::Behaviour {
 public:
  static constexpr int kPoints = 100;
  float radius = 1;

  void start() override;
};
