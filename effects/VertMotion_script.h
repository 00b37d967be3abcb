#pragma once
// The vertex-motion playground: sliders set how the materials' vertices are pulled toward a
// chosen body part; buttons reset, shuffle or leave for the menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class VertMotion_script : public tv::Behaviour {
 public:
  std::vector<std::shared_ptr<tv::Material>> vertmotion_mats;
  std::vector<tv::Ref<tv::GameObject>> attractor_choices;
  int attractor_choice_num = 6;
  float power = 0, clamp = 0, DistPower = 0, extrudeAmount = 0, BlendVal = 1;
  tv::Ref<tv::Slider> blendSlider, power_slider, clamp_slider, exp_slider, extrude_slider, Attractor_bodypartSlider;
  tv::Ref<tv::Text> blendValText, Attractor_bodypart_label;
  bool isResetting = false;

  void start() override;
  void update() override;
  void ResetValues();
  void Shuffle();
  void GoTo_MainMenu();

 private:
  void pushToSliders();
  int lastValid = -1;  // the last attractor index that named a body part
};
