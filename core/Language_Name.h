#pragma once
// The settings label that names the current language in that language.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Text;
}

class Language_Name : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;
  std::string englishFontStyle;  // the label's own font, kept for English
  std::string genericArialFontStyle;

  void Set_LanguageName();
  void start() override;
};
