/*
 * Fills a debug label once, at start, with the screen size in the form "1920 : 1080"; a later
 * change of size leaves the text as it is.
 */
#include "core/OnDeviceConsole.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(OnDeviceConsole) { r.field("textComp", &OnDeviceConsole::textComp); }

void OnDeviceConsole::start() {
  tv::Application* app = engine().service<tv::Application>();
  if (!textComp || !app) return;
  textComp->text = std::to_string(app->screenWidth()) + " : " + std::to_string(app->screenHeight());
}
