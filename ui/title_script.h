#pragma once
// The flickering title: first "THE QUIVERN", then a random line of its text every fourth physics
// step, with a new random alpha every step.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Text;
}

class title_script : public tv::Behaviour {
 public:
  static constexpr const char* kTitle = "THE QUIVERN";
  static constexpr int kLoadTries = 10;

  std::string titleString;  // text resource of the lines, one per line feed
  std::string input_string;
  std::vector<std::string> words;
  tv::Ref<tv::Text> text;
  int counter = 0;
  int skipFrame = 3;
  bool fileLoaded = false;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  tv::Routine LoadLines();
};
