/*
 * Chooses between two texts once at start, by whether the platform is mobile, and writes the
 * choice to the Text on the same object.
 */
#include "ui/DesktopMobileMessage.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(DesktopMobileMessage) {
  r.field("mobileMsg", &DesktopMobileMessage::mobileMsg);
  r.field("desktopMsg", &DesktopMobileMessage::desktopMsg);
}

void DesktopMobileMessage::start() {
  textComp = tv::Ref<tv::Text>(getComponent<tv::Text>());
  if (textComp) textComp->text = tv::Application::install(engine())->isMobile() ? mobileMsg : desktopMsg;
}
