#pragma once
// A caption that steps through three localized emotion words.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Text;
}

class Emotion_picker : public tv::Behaviour {
 public:
  static constexpr int kFirstRow = 90;
  std::string emotionTitles;
  tv::Ref<tv::Text> textComp;
  int randomNum = 0;
  void awake() override;
  void PickRandomEmotion();
};
