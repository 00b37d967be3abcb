/*
 * Fills a text from a localization row and switches its font with the saved language. The scene's
 * own font is captured before the first fill, because English needs it back after another language
 * has replaced it. start does the first fill, and onEnable repeats it only when UpdateOnEnable is
 * set.
 */
#include "core/UI_text_localization.h"

#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(UI_text_localization) {
  r.field("manualNumberRow", &UI_text_localization::manualNumberRow);
  r.field("unlockables", &UI_text_localization::unlockables);
  r.field("UpdateOnEnable", &UI_text_localization::UpdateOnEnable);
}

void UI_text_localization::captureEnglishFont() {
  tv::Text* t = textComp.get();
  if (!t) return;
  // A font this component put there is a language font, not the scene's own: keep the one
  // captured before, so English text never comes back in the Thai or the generic font.
  if (applied_ && t->font == appliedFont_) return;
  englishFont = t->font;
  englishFontStyle = t->fontStyle;
}

void UI_text_localization::start() {
  // Set before the fill below, since SetStringToLanguage leaves the text alone while this is
  // false.
  initialized = true;
  textComp = getComponent<tv::Text>();
  if (!textComp) engine().log().warn("UI_text_localization on " + gameObject()->name + " has no text to fill");
  captureEnglishFont();
  genericArialFont = kArialFont;
  thaiFont = kThaiFont;
  SetStringToLanguage();
}

void UI_text_localization::onEnable() {
  // An enable that comes before start is ignored: the text and the fonts are not set up yet.
  if (!initialized || !UpdateOnEnable) return;
  captureEnglishFont();
  SetStringToLanguage();
}

void UI_text_localization::SetStringToLanguage() {
  const std::string lang = LocalizationJSONParser::KnownLanguage(PrefKeys::language.get(engine().prefs()));
  std::string text = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, manualNumberRow, lang);
  if (!initialized) return;
  if (tv::format::contains(lang, "TW")) engine().log().info(text);

  tv::Text* t = textComp.get();
  if (!t) return;
  if (lang == "EN") {
    t->font = englishFont;
    t->fontStyle = englishFontStyle;
  } else {
    t->font = lang == "TH" ? thaiFont : genericArialFont;
    t->fontStyle = genericFontStyle;
  }
  // Remembered so that captureEnglishFont can tell this font from one the scene set in the
  // meantime.
  appliedFont_ = t->font;
  applied_ = true;

  // A locked entry drops the localized text for the dashes and disables its button. Both are set
  // again on each fill, so completing the game shows up at the next one.
  if (unlockables) {
    const bool completed = PrefKeys::Game_Completed.get(engine().prefs()) != 0;
    if (tv::Button* b = getComponent<tv::Button>()) b->interactable = completed;
    if (!completed) text = kLockedText;
  }
  t->text = text;
}
