/*
 * Connects the button on this object, if there is one, to a mail link built from the "supportMail"
 * setting and the fixed subject.
 */
#include "ui/Support_Button.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"
#include "ui/MenuLink.h"

TOVIKA_COMPONENT(Support_Button) {}

void Support_Button::start() {
  btn = tv::Ref<tv::Button>(getComponent<tv::Button>());
  if (btn) btn->onClick.addListener([this] { Send_MailTo(); }, this);
}

// The setting holds the whole "mailto:" address.
void Support_Button::Send_MailTo() { MenuLink::Open(engine(), "supportMail", kSubject); }
