#pragma once
// Marks a HUD button (tag "Button") so that touches on it never move the avatar.
#include "engine/core/Component.h"

class Gameplay_UI_script : public tv::Behaviour {
 public:
  void OnPointerEnter() {}
  void OnPointerExit() {}
};
