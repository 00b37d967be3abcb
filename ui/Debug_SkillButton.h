#pragma once
// Reveals the skill-menu button and moves the data button aside for it.
#include "engine/core/Component.h"

namespace tv {
class RectTransform;
}

class Debug_SkillButton : public tv::Behaviour {
 public:
  tv::Ref<tv::RectTransform> skill_button_rect, data_button_rect;

  void EnableSkillsOption();
};
