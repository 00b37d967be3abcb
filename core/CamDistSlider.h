#pragma once
// Moves a camera back along its view by the slider's value.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Slider;
}

class CamDistSlider : public tv::Behaviour {
 public:
  tv::Ref<tv::Slider> slider;
  tv::Ref<tv::GameObject> camTrans;

  void update() override;
};
