/*
 * Sets up the language buttons once, at start, by matching each button's index to a column of the
 * word table. A matched button is renamed after its code, labelled, and wired to SelectLanguage on
 * the Languages_Canvas_Script of the same object.
 */
#include "core/Langauge_Buttons.h"

#include "core/Languages_Canvas_Script.h"
#include "core/LocalizationManager.h"
#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Langauge_Buttons) { r.field("languageButtons_obj", &Langauge_Buttons::languageButtons_obj); }

void Langauge_Buttons::start() {
  const auto& table = LocalizationManager::WordTable();
  language_codes.clear();
  language_names.clear();
  // A code is stored and compared as a preference, so stray spaces around it are dropped.
  if (table.size() > 0)
    for (const std::string& c : table[0]) language_codes.push_back(tv::format::trim(c));
  if (table.size() > 1) language_names = table[1];
  lang_canvas_script = getComponent<Languages_Canvas_Script>();

  // Sized to the buttons, not to the languages, so that index i means the same button in all the
  // lists. Unset and hidden buttons keep null entries.
  textComps.assign(languageButtons_obj.size(), nullptr);
  rectTransforms.assign(languageButtons_obj.size(), nullptr);
  buttonComps.assign(languageButtons_obj.size(), nullptr);
  for (size_t i = 0; i < languageButtons_obj.size(); ++i) {
    tv::GameObject* go = languageButtons_obj[i].get();
    if (!go) continue;
    if (i >= language_codes.size()) {
      engine().log().warn("language buttons: no language for button " + std::to_string(i) + " (" + go->name +
                          "), hidden");
      go->setActive(false);
      continue;
    }
    const std::string code = language_codes[i];
    go->name = code + "_button";
    textComps[i] = go->getComponentInChildren<tv::Text>(true);
    rectTransforms[i] = go->getComponent<tv::RectTransform>();
    buttonComps[i] = go->getComponent<tv::Button>();
    if (tv::Text* t = textComps[i].get()) {
      // A names line shorter than the codes line leaves the bare code as the label.
      t->text = i < language_names.size() ? language_names[i] : code;
      if (code == "TH") t->font = UI_text_localization::kThaiFont;
    }
    if (tv::Button* b = buttonComps[i].get()) {
      // The listener runs long after this loop, so it holds its own copies of the reference and
      // the code. Without a canvas script a click does nothing.
      tv::Ref<Languages_Canvas_Script> canvas = lang_canvas_script;
      b->onClick.addListener(
          [canvas, code] {
            if (canvas) canvas->SelectLanguage(code);
          },
          this);
    }
  }
}
