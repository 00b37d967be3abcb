/*
 * Hides its whole object on Android as it awakes; on other platforms Replay looks up the text on
 * textObj and keeps it in replayText.
 */
#include "core/ReplayButton_script.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(ReplayButton_script) { r.field("textObj", &ReplayButton_script::textObj); }

void ReplayButton_script::awake() {
  tv::Application* app = engine().service<tv::Application>();
  if (app && app->platform() == "Android") gameObject()->setActive(false);
}

void ReplayButton_script::Replay() {
  if (textObj) replayText = textObj->getComponent<tv::Text>();
}
