#pragma once
// The endless scene's backdrop: thousands of words drawn at random from a text resource.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Text;
}

class Infinite_backdrop_words : public tv::Behaviour {
 public:
  static constexpr int kWords = 3000;
  std::string text;  // the text resource's path
  tv::Ref<tv::Text> ui_text;
  std::vector<std::string> allWords_array;
  std::vector<std::string> selectedWords_array;

  void awake() override;
  // Splits at " ", ".", "," and line feeds, keeping empty pieces.
  static std::vector<std::string> SplitWords(const std::string& source);
  void Select_Words(int n);
  tv::Routine Swap_Words();
  tv::Routine Update_SelectedWords();

 private:
  const std::string& randomWord();
};
