#pragma once
// The first level's narration: six localized sentences typed letter by letter, each held 2 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class First_level_tovika_text : public tv::Behaviour {
 public:
  static constexpr int kFirstRow = 53, kRows = 6;
  tv::Ref<tv::Text> text_comp;
  std::string englishFont, genericArialFont = "Arial";
  tv::FontStyle englishFontStyle = tv::FontStyle::Normal, genericFontStyle = tv::FontStyle::Normal;

  void awake() override;
  tv::Routine Speech_Pattern();
};
