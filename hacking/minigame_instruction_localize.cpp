#include "hacking/minigame_instruction_localize.h"

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(minigame_instruction_localize) { r.field("textComp", &minigame_instruction_localize::textComp); }

void minigame_instruction_localize::start() {
  tv::Text* text = textComp.get();
  if (!text) {
    engine().log().warn("minigame_instruction_localize: no text to fill on " + gameObject()->name);
    return;
  }
  englishFont = text->font;
  englishFontStyle = text->fontStyle;
  const std::string language = PrefKeys::language.get(engine().prefs());
  // Only a language stored as "english" keeps the scene's own font; every stored code gets the
  // built-in one, which covers all the game's scripts.
  if (language != "english") {
    text->font = genericArialFont;
    text->fontStyle = genericFontStyle;
  }
  std::string joined;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    if (row > kFirstRow) joined += "\n\n";
    joined += LocalizationManager::LocalizeWord_ByInt(language, row);
  }
  text->text = joined;
}
