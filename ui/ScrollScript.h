#pragma once
// The level row's content rectangle: kept at zero size, so the buttons alone set where the row
// lies and the scroll view never pulls it back.
#include "engine/core/Component.h"

namespace tv {
class RectTransform;
}

class ScrollScript : public tv::Behaviour {
 public:
  tv::Ref<tv::RectTransform> rect;

  void awake() override;
  void update() override;
};
