/*
 * Adjusts the button's image once at start, from the active scene's build index and the kind of
 * device.
 */
#include "ui/PauseButtonColor.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(PauseButtonColor) {}

void PauseButtonColor::start() {
  tv::Image* img = getComponent<tv::Image>();
  if (!img) return;
  tv::Engine& e = engine();
  if (tv::Scene* s = e.scenes().activeScene(); s && s->buildIndex == 50) img->color = tv::Color(0.5f, 0.5f, 0.5f, 1);
  // Only the image is switched off; the object itself stays active.
  if (!tv::Application::install(e)->isMobile()) img->setEnabled(false);
}
