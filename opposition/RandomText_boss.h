#pragma once
// Fills the arena's word fields with 750 words drawn at random from a text resource.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Text;
}

class RandomText_boss : public tv::Behaviour {
 public:
  static constexpr int kWords = 750;
  std::string textFile;  // text resource
  std::vector<std::string> words;
  std::vector<char> separator{' ', '.', ',', '\n', '[', ']', '<', ')'};
  std::vector<tv::Ref<tv::Text>> textComps;

  // The text cut at every separator; runs of separators leave empty pieces.
  static std::vector<std::string> Split(const std::string& text, const std::vector<char>& separators);
  void start() override;
};
