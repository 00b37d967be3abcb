/*
 * Hooks into the button on its own object at start, so that a click passes the chosen rate to the
 * application.
 */
#include "core/FrameRate.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(FrameRate) { r.field("framerate", &FrameRate::framerate); }

void FrameRate::start() {
  if (auto* b = getComponent<tv::Button>()) b->onClick.addListener([this] { DetectButtonClick(); }, this);
}

void FrameRate::DetectButtonClick() {
  tv::Application* app = engine().service<tv::Application>();
  if (!app) return;
  // A value other than 0 or 1 leaves the target unchanged.
  if (framerate == 0)
    app->targetFrameRate = 30;
  else if (framerate == 1)
    app->targetFrameRate = 60;
}
