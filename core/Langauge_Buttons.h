#pragma once
// One button per language of the word table (line 0 the codes, line 1 the names), in column
// order. Buttons beyond the table's columns are hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Button;
class RectTransform;
class Text;
}  // namespace tv
class Languages_Canvas_Script;

class Langauge_Buttons : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> languageButtons_obj;

  std::vector<std::string> language_codes;
  std::vector<std::string> language_names;
  std::vector<tv::Ref<tv::Text>> textComps;
  std::vector<tv::Ref<tv::RectTransform>> rectTransforms;
  std::vector<tv::Ref<tv::Button>> buttonComps;
  tv::Ref<Languages_Canvas_Script> lang_canvas_script;

  void start() override;
};
