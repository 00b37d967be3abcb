/*
 * Activates one button and puts another at a fixed place when its registered method is called.
 */
#include "ui/Debug_SkillButton.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(Debug_SkillButton) {
  r.field("skill_button_rect", &Debug_SkillButton::skill_button_rect);
  r.field("data_button_rect", &Debug_SkillButton::data_button_rect);
  r.method("EnableSkillsOption", &Debug_SkillButton::EnableSkillsOption);
}

void Debug_SkillButton::EnableSkillsOption() {
  if (skill_button_rect) skill_button_rect->gameObject()->setActive(true);
  // The position is absolute and not an offset, so a repeated call moves nothing further.
  if (data_button_rect) data_button_rect->setAnchoredPosition({84, -40});
}
