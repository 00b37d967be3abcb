#pragma once
// A pair of font names kept for texts that pick a font by kind. Nothing fills or reads the pair
// yet; texts choose their fonts through UI_text_localization.
#include <string>

class FontManager {
 public:
  enum FontType { English = 0, Foreign = 1 };

  // Names, not loaded fonts: the fonts belong to each engine's UI.
  static inline std::string EnglishFont;
  static inline std::string ForeignFont;

  static const std::string& ReturnFontType(FontType type) { return type == English ? EnglishFont : ForeignFont; }
};
