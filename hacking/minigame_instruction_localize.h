#pragma once
// Fills the grid mini-game's how-to-play text in the saved language (word-table rows 35 to 37).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/Font.h"

namespace tv {
class Text;
}

class minigame_instruction_localize : public tv::Behaviour {
 public:
  static constexpr int kFirstRow = 35;
  static constexpr int kLastRow = 37;

  tv::Ref<tv::Text> textComp;
  std::string englishFont;
  tv::FontStyle englishFontStyle = tv::FontStyle::Normal;
  std::string genericArialFont = "Arial";  // the platform's built-in "Arial.ttf"
  tv::FontStyle genericFontStyle = tv::FontStyle::Normal;

  void start() override;
};
