/*
 * Hooks the click of the button on this same object at start; without a button there, nothing is
 * hooked.
 */
#include "ui/SkarbolterLoaderButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(SkarbolterLoaderButton) {}

void SkarbolterLoaderButton::start() {
  button = tv::Ref<tv::Button>(getComponent<tv::Button>());
  if (button) button->onClick.addListener([this] { engine().scenes().loadScene(kScene); }, this);
}
