/*
 * Moves its own rect to a fixed anchored position at start if the device model contains "iPad",
 * and otherwise leaves the layout alone.
 */
#include "ui/TutorialArrow.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(TutorialArrow) {}

void TutorialArrow::start() {
  rect = getComponent<tv::RectTransform>();
  if (rect && tv::format::contains(tv::Application::install(engine())->deviceModel(), "iPad"))
    rect->setAnchoredPosition({-51.5f, -120});
}
