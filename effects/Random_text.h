#pragma once
// A word flickering through the words of a text file, a new one every 0.1 to 0.5 s.
#include <string>
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class Random_text : public tv::Behaviour {
 public:
  std::string textFile;  // a text resource
  tv::Ref<tv::Text> textComp;

  void start() override;
  void update() override;

  const std::vector<std::string>& wordList() const { return words; }

 private:
  std::vector<std::string> words;
  float timer = 0;
  decor::IdleNotice idle;
};
