#pragma once
// Three developer sliders (patrol, chase and hack speed) kept in the preferences; shown while
// two fingers touch or left Shift is held.
#include "engine/core/Component.h"

namespace tv {
class Slider;
class Text;
}  // namespace tv

class DebugSlider : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> slider1, slider2, slider3, text1, text2, text3, introScreenbot;
  tv::Ref<tv::Slider> slider1_comp, slider2_comp, slider3_comp;
  tv::Ref<tv::Text> text1_comp, text2_comp, text3_comp;

  static constexpr float kPatrol = 0.7f, kChase = 2.65f, kHack = 15;

  void SetPatrolSpeed();
  void SetChaseSpeed();
  void SetHackSpeed();
  void SetDefault();

  void start() override;
  void update() override;
};
