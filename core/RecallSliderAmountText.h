#pragma once
// The seconds label under a rewind slider: how far back the slider reaches.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Slider;
class Text;
}  // namespace tv
class Input_script;

class RecallSliderAmountText : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> text;
  tv::Ref<tv::Slider> slider;
  tv::Ref<Input_script> input;

  // "8.5s" at the oldest end of a 509-step history, "0.0s" at now.
  static std::string Label(float sliderValue, int pastFrames);

  void start() override;
  void update() override;
};
