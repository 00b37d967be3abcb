#pragma once
// Turns a camera about the vertical by the slider's value.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Slider;
}

class CamRotateSlider : public tv::Behaviour {
 public:
  tv::Ref<tv::Slider> slider;
  tv::Ref<tv::GameObject> camTrans;

  void update() override;
};
