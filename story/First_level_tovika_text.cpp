/*
 * Finds the text component on its own object, picks a font by saved language, then types a run of
 * localized rows into it one after another. The font is settled in awake before Speech_Pattern
 * starts, so no letter appears in the wrong one. Without a text component it logs a warning and
 * the narration never begins.
 */
#include "story/First_level_tovika_text.h"

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(First_level_tovika_text) {}

void First_level_tovika_text::awake() {
  text_comp = gameObject()->getComponent<tv::Text>();
  if (!text_comp) {
    engine().log().warn("First_level_tovika_text on " + gameObject()->name + ": no text beside it");
    return;
  }
  text_comp->text.clear();
  englishFont = text_comp->font;
  englishFontStyle = text_comp->fontStyle;
  // Only the exact code "english" keeps the narration's own font; every saved code falls back.
  if (PrefKeys::language.get(engine().prefs()) != "english") {
    text_comp->font = genericArialFont;
    text_comp->fontStyle = genericFontStyle;
  }
  startRoutine(Speech_Pattern());
}

tv::Routine First_level_tovika_text::Speech_Pattern() {
  // Read once, so a language change midway does not mix languages within the run.
  const std::string lang = PrefKeys::language.get(engine().prefs());
  // Covers rows 53 to 58; the sentences must stay consecutive in the localization table.
  for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
    const std::string sentence = tv::format::toUpper(LocalizationManager::LocalizeWord_ByInt(lang, row));
    tv::Ref<tv::Text> out = text_comp;
    // Made before it is awaited: temporaries with destructors inside a co_await are not safe
    // with every compiler.
    tv::Routine typing = typed::TypeText([sentence] { return sentence; },
                                         [out](const std::string& s) {
                                           // The text may be destroyed while typing is under way,
                                           // so it is checked before each write, and the result
                                           // tells the typist whether it still exists.
                                           if (out) out->text = s;
                                           return static_cast<bool>(out);
                                         },
                                         typed::Pace::Scaled(0.07f), 0);
    co_await std::move(typing);
    co_await tv::wait::seconds(2);
  }
}
