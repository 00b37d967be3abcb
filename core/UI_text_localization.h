#pragma once
// Fills the UI text on its object from a user-interface row in the saved language, with a font
// that suits the language: the scene's own font for English, Noto Sans Thai for Thai, the
// built-in "Arial.ttf" for everything else.
#include <string>

#include "engine/core/Component.h"
#include "engine/text/Font.h"

namespace tv {
class Text;
}

class UI_text_localization : public tv::Behaviour {
 public:
  static constexpr const char* kArialFont = "Arial.ttf";
  static constexpr const char* kThaiFont = "SpecialFonts/NotoSansThai-Regular";
  static constexpr const char* kLockedText = "- - - -";

  int manualNumberRow = 0;
  // The text labels a button that stays locked until the game has been completed.
  bool unlockables = false;
  bool UpdateOnEnable = false;
  bool initialized = false;

  tv::Ref<tv::Text> textComp;
  std::string englishFont;  // the scene's own font and style, captured at start
  tv::FontStyle englishFontStyle = tv::FontStyle::Normal;
  std::string genericArialFont;
  std::string thaiFont;
  tv::FontStyle genericFontStyle = tv::FontStyle::Normal;

  // Re-reads the saved language and refills the text. Does nothing visible before start.
  void SetStringToLanguage();

  void start() override;
  void onEnable() override;

 private:
  void captureEnglishFont();
  std::string appliedFont_;  // the font this component last gave the text
  bool applied_ = false;
};
