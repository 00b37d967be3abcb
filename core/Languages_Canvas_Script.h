#pragma once
// The language page of the settings: stores the chosen language and relabels every localized
// text at once.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Button;
}
class Language_Name;
class joystick_tap_setting;

class Languages_Canvas_Script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> settingCanvas;
  tv::Ref<tv::GameObject> languageCanvas;
  tv::Ref<Language_Name> languageNameScript;
  tv::Ref<joystick_tap_setting> joystick_script;
  // The buttons that open each page; the page calls SwitchCanvas for them.
  tv::Ref<tv::Button> settingPageButton;
  tv::Ref<tv::Button> languagePageButton;

  void SelectLanguage(const std::string& language);
  // "setting" or "language"; anything else does nothing.
  void SwitchCanvas(const std::string& dest);
  void LocalizeSettingUI();

  void awake() override;
};
