/*
 * Shows the stored language's name in a label, in the label's own font for English and in a shared
 * one otherwise.
 */
#include "core/Language_Name.h"

#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Language_Name) {}

void Language_Name::start() {
  textComp = getComponent<tv::Text>();
  // Read before Set_LanguageName runs, because that call may replace the label's font and English
  // needs the first one back.
  if (tv::Text* t = textComp.get()) englishFontStyle = t->font;
  genericArialFontStyle = UI_text_localization::kArialFont;
  Set_LanguageName();
}

void Language_Name::Set_LanguageName() {
  tv::Text* t = textComp.get();
  if (!t) return;
  const std::string lang = LocalizationJSONParser::KnownLanguage(PrefKeys::language.get(engine().prefs()));
  t->text = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 0, tv::text::toUpper(lang));
  t->font = lang == "EN" ? englishFontStyle : genericArialFontStyle;
}
