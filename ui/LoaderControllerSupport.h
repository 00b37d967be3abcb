#pragma once
// Drives the campaign loader's slider and its play and back buttons from a game pad.
#include "engine/core/Component.h"

namespace tv {
class Slider;
class Button;
}  // namespace tv

class LoaderControllerSupport : public tv::Behaviour {
 public:
  static inline int joystickFrameLimit = 10;

  tv::Ref<tv::Slider> sliderComp;
  tv::Ref<tv::Button> playButton_buttonComp;
  tv::Ref<tv::Button> backButton_buttonComp;
  int buttonNum = 1;
  bool joystickConnected = false;
  int joystickFrameCount = 0;

  void ListenToStick();
  void ListenToButtons();

  void awake() override;
  void update() override;
};
