#pragma once
// A developer panel that tunes the camera's bloom and colour saturation live.
#include "engine/core/Component.h"

namespace tv {
class BloomEffect;
class Button;
class ColorCurvesEffect;
class Slider;
class Text;
}  // namespace tv

class Bloom_debug : public tv::Behaviour {
 public:
  tv::Ref<tv::BloomEffect> bloomScript;
  tv::Ref<tv::ColorCurvesEffect> colorCorrection_comp;
  tv::Ref<tv::Slider> slider1, slider2, slider3, slider4, colorCorrectionSlider;
  tv::Ref<tv::Text> values;
  tv::Ref<tv::Button> disableButton_comp, hideUI_button_comp;
  float threshold = 0, intensity = 0, blurSize = 0;

  void Enable_Settings();
  void HideUI();
  void Toggle_Bloom();
  void Toggle_ColorCorrection();

  void start() override;
  void update() override;
};
