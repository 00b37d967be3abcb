/*
 * Asks the application service at start whether it runs on a mobile device and, if so, deactivates
 * its own object.
 */
#include "ui/pc_buttonGraphics.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(pc_buttonGraphics) {}

void pc_buttonGraphics::start() {
  onMobile = tv::Application::install(engine())->isMobile();
  if (onMobile) gameObject()->setActive(false);
}
