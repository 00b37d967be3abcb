#pragma once
// A pickup that reveals one ability button of the HUD when the avatar touches it.
#include "engine/core/Component.h"

class Input_script;

enum class PrefType { Escaped = 0, Undetected = 1, PersonalRecord = 2 };

class TutorialAbility : public tv::Behaviour {
 public:
  PrefType _prefType = PrefType::Escaped;
  tv::Ref<Input_script> input_script;

  void awake() override;
  void start() override;
  void onCollisionEnter(const tv::Collision& c) override;
};
