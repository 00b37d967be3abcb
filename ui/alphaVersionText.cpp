/*
 * When a text is linked, start gets the application service and copies its version string there,
 * once.
 */
#include "ui/alphaVersionText.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(alphaVersionText) { r.field("textComp", &alphaVersionText::textComp); }

void alphaVersionText::start() {
  if (textComp) textComp->text = tv::Application::install(engine())->version();
}
