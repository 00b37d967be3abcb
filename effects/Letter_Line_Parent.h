#pragma once
// The stroke settings of one jittering letter; its nodes read them at every redraw.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Letter_Line_Parent : public tv::Behaviour {
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float randomAmount = 0.05f;  // jitter per axis
  tv::Color col = tv::Color::white();
};
