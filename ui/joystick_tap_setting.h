#pragma once
// The control-mode button of the settings page: its label and icons (child 1 the stick, child 2
// the tap) name the mode in use, and a click switches mode.
#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
}  // namespace tv
class ToggleUI_script;

class joystick_tap_setting : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;  // the first text among its children
  tv::Ref<tv::Button> buttonComp;
  tv::Ref<ToggleUI_script> AutoHackButton_SettingToggle;

  static constexpr const char* kStick = "VIRTUAL JOYSTICK";
  static constexpr const char* kTap = "TAP TO MOVE";

  // UI row 5 when the virtual stick is chosen, otherwise row 4, in the saved language.
  void SetProperText();
  void Pressed();

  void awake() override;
  void start() override;

 private:
  void show(const std::string& label);
};
