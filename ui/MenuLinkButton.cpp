#include "ui/MenuLinkButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/MenuLink.h"

TOVIKA_COMPONENT(MenuLinkButton) { r.field("link", &MenuLinkButton::link); }

void MenuLinkButton::start() { Refresh(); }

void MenuLinkButton::Refresh() {
  const bool available = !MenuLink::Address(engine(), link).empty();
  if (tv::Button* b = getComponent<tv::Button>()) b->interactable = available;
  if (available == !dimmed_) return;
  dimmed_ = !available;
  const float factor = dimmed_ ? kDimmedCaptionAlpha : 1 / kDimmedCaptionAlpha;
  for (tv::Text* t : gameObject()->getComponentsInChildren<tv::Text>(true)) t->color.a *= factor;
}
