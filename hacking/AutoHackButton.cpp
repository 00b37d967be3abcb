/*
 * Wires the button's click at start to a handler that calls Toggle_Autohack and writes its result
 * into the child's text.
 */
#include "hacking/AutoHackButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(AutoHackButton) {}

void AutoHackButton::start() {
  if (transform()->childCount() > 0) textComp = transform()->child(0)->gameObject()->getComponent<tv::Text>();
  hackButtonScript = engine().findObjectOfType<hackButton>();
  if (tv::Button* b = getComponent<tv::Button>()) b->onClick.addListener([this] { ChangeAutoHackSetting(); }, this);
}

void AutoHackButton::ChangeAutoHackSetting() {
  hackButton* hb = hackButtonScript.get();
  // With no hackButton in the scene the call is skipped and the text reads FALSE.
  const bool on = hb && hb->Toggle_Autohack();
  if (tv::Text* t = textComp.get()) t->text = on ? "AUTOHACK: TRUE" : "AUTOHACK: FALSE";
}
