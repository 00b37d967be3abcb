#pragma once
// A slider's read-out: its minimum (text 2), maximum (text 3) and current value (text 0).
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Slider;
class Text;
}  // namespace tv

class GenericSliderScript : public tv::Behaviour {
 public:
  tv::Ref<tv::Slider> slider;
  std::vector<tv::Ref<tv::Text>> text;

  void start() override;
  void update() override;
};
