#pragma once
// A HUD image that vanishes while the game is paused (the virtual stick's pieces).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Image;
}

class Pause_Opacity : public tv::Behaviour {
 public:
  tv::Ref<tv::Image> img;
  tv::Color originalColor{1, 1, 1, 1};
  tv::Color invisibleColor{0, 0, 0, 0};
  bool is_joystickElement = false;

  void Set_PauseColor();
  void Set_UnPauseColor();

  void awake() override;
};
