#pragma once
// The lying figure of the intro: once activated, its arms, neck and legs twitch every physics step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Intro_Tovika_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> shoulder_l, shoulder_r, arm_l, arm_r, upperLeg_l, upperLeg_r, lowerLeg_l, lowerLeg_r, neck;
  bool activated = false;

  void fixedUpdate() override;
  void Activate_Tovika() { activated = true; }
};
