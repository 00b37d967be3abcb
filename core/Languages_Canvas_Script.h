#pragma once
// The language page of the settings: stores the chosen language and relabels every localized
// text at once.
#include <string>

#include "engine/core/Component.h"

class Language_Name;
class joystick_tap_setting;

class Languages_Canvas_Script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> settingCanvas;
  tv::Ref<tv::GameObject> languageCanvas;
  tv::Ref<Language_Name> languageNameScript;
  tv::Ref<joystick_tap_setting> joystick_script;

  void SelectLanguage(const std::string& language);
  // "setting" or "language"; anything else does nothing.
  void SwitchCanvas(const std::string& dest);
  void LocalizeSettingUI();
};
