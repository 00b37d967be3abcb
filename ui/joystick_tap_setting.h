#pragma once
// The control-mode button of the settings page: its label names the mode in use.
#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
}  // namespace tv

class joystick_tap_setting : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;  // the first text among its children
  tv::Ref<tv::Button> buttonComp;

  // UI row 5 when the virtual stick is chosen, otherwise row 4, in the saved language.
  void SetProperText();

  void awake() override;
  void start() override;
};
