/*
 * Switches between the settings page and the language page and applies a newly chosen language.
 * Both paths end in LocalizeSettingUI, where the texts read the stored preference again.
 */
#include "core/Languages_Canvas_Script.h"

#include "core/Language_Name.h"
#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"
#include "ui/joystick_tap_setting.h"

TOVIKA_COMPONENT(Languages_Canvas_Script) {
  r.field("settingCanvas", &Languages_Canvas_Script::settingCanvas);
  r.field("languageCanvas", &Languages_Canvas_Script::languageCanvas);
  r.field("languageNameScript", &Languages_Canvas_Script::languageNameScript);
  r.field("joystick_script", &Languages_Canvas_Script::joystick_script);
  r.field("settingPageButton", &Languages_Canvas_Script::settingPageButton);
  r.field("languagePageButton", &Languages_Canvas_Script::languagePageButton);
}

void Languages_Canvas_Script::awake() {
  if (tv::Button* b = settingPageButton.get()) b->onClick.addListener([this] { SwitchCanvas("setting"); }, this);
  if (tv::Button* b = languagePageButton.get()) b->onClick.addListener([this] { SwitchCanvas("language"); }, this);
}

// The preference has to be stored before relabelling: Language_Name, for one, takes the language
// from there and would otherwise show the previous one.
void Languages_Canvas_Script::SelectLanguage(const std::string& language) {
  PrefKeys::language.set(engine().prefs(), language);
  LocalizeSettingUI();
}

// Relabels on the way to either page, so a page opens in the current language. Either canvas may
// be unset; the other is still switched.
void Languages_Canvas_Script::SwitchCanvas(const std::string& dest) {
  if (dest == "setting") {
    if (settingCanvas) settingCanvas->setActive(true);
    LocalizeSettingUI();
    if (languageCanvas) languageCanvas->setActive(false);
  } else if (dest == "language") {
    LocalizeSettingUI();
    if (settingCanvas) settingCanvas->setActive(false);
    if (languageCanvas) languageCanvas->setActive(true);
  }
}

void Languages_Canvas_Script::LocalizeSettingUI() {
  // Hidden pages too: a text shown later must already be in the new language.
  for (UI_text_localization* t : engine().findObjectsOfType<UI_text_localization>(true)) t->SetStringToLanguage();
  // The language name and the joystick setting have their own refresh calls, apart from the loop
  // above, and each is skipped when its reference is unset.
  if (languageNameScript) languageNameScript->Set_LanguageName();
  if (joystick_script) joystick_script->SetProperText();
}
