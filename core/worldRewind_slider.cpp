/*
 * Hides the slider's child objects at the start, then checks each frame whether to reveal them.
 * Without a player, only the endless mode can do so.
 */
#include "core/worldRewind_slider.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(worldRewind_slider) { r.field("slider", &worldRewind_slider::slider); }

void worldRewind_slider::start() {
  thisComp = this;
  if (!slider) slider = getComponent<tv::Slider>();
  player = engine().findWithTag("Player");
  // Hiding precedes the check, which may reveal the children straight away.
  showChildren(false);
  check();
  // Read after the first check, so the endless mode shows the slider from the second frame.
  tv::Scene* s = engine().scenes().activeScene();
  isAtInfiniteLevel = s && s->name == "Infinite";
}

void worldRewind_slider::update() { check(); }

void worldRewind_slider::check() {
  const bool far = player && player->transform().position().x > kRevealX;
  if (far || isAtInfiniteLevel) {
    showChildren(true);
    // Disabling the component ends the polling, so walking back below kRevealX does not hide the
    // slider again.
    setEnabled(false);
  }
}

void worldRewind_slider::showChildren(bool on) {
  for (tv::Transform* c : transform()->children()) c->gameObject()->setActive(on);
}
