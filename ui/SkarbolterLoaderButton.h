#pragma once
// A button that loads the scene of build index 53 at once.
#include "engine/core/Component.h"

namespace tv {
class Button;
}

class SkarbolterLoaderButton : public tv::Behaviour {
 public:
  static constexpr int kScene = 53;
  tv::Ref<tv::Button> button;
  void start() override;
};
