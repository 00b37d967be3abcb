#pragma once
// A tutorial arrow laid out for phones, moved to fit a tablet's screen.
#include "engine/core/Component.h"

namespace tv {
class RectTransform;
}

class TutorialArrow : public tv::Behaviour {
 public:
  tv::Ref<tv::RectTransform> rect;

  void start() override;
};
