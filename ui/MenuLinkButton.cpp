/*
 * Looks its link up through MenuLink and passes on to ButtonAvailability whether an address was
 * found, at start and on each Refresh.
 */
#include "ui/MenuLinkButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"
#include "ui/ButtonAvailability.h"
#include "ui/MenuLink.h"

TOVIKA_COMPONENT(MenuLinkButton) { r.field("link", &MenuLinkButton::link); }

void MenuLinkButton::start() { Refresh(); }

void MenuLinkButton::Refresh() {
  const bool available = !MenuLink::Address(engine(), link).empty();
  ButtonAvailability::Show(getComponent<tv::Button>(), available, dimmed_);
}
