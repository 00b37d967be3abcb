#pragma once
// The settings slider that chooses the camera size ("orthoSize").
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Slider;
class Text;
}  // namespace tv
class CameraControl;

class CamControlSlider : public tv::Behaviour {
 public:
  tv::Ref<tv::Slider> sliderComp;
  tv::Ref<CameraControl> camControl;
  tv::Ref<tv::Text> text;
  float savedCamSize = 8;

  // Bound to the slider's value change.
  void SliderValueChanged();

  void start() override;
  void update() override;

 private:
  void writeLabel();
};
