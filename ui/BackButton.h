#pragma once
// Escape presses a screen's back button.
#include "engine/core/Component.h"

namespace tv {
class Button;
}

class BackButton : public tv::Behaviour {
 public:
  tv::Ref<tv::Button> _Button;

  void update() override;
};
