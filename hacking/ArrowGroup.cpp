/*
 * Gathers the sprite renderers at start, in reverse, then sets each one's alpha from a single
 * shared timer on every update.
 */
#include "hacking/ArrowGroup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(ArrowGroup) {}

void ArrowGroup::start() {
  std::vector<tv::SpriteRenderer*> found = gameObject()->getComponentsInChildren<tv::SpriteRenderer>(true);
  sr_array.clear();
  for (auto it = found.rbegin(); it != found.rend(); ++it) sr_array.emplace_back(*it);
}

void ArrowGroup::update() {
  timer += 2 * engine().time().deltaTime();
  int i = 0;
  for (const tv::Ref<tv::SpriteRenderer>& r : sr_array) {
    // At timer 2.5, entries 0 and 1 are opaque, entry 2 is half lit and entry 3 is hidden.
    const float a = timer < 5 ? timer - static_cast<float>(i) : 6 - timer;
    if (tv::SpriteRenderer* s = r.get()) s->color = tv::Color(1, 1, 1, std::clamp(a, 0.0f, 1.0f));
    ++i;
  }
  if (timer > 6) timer = 0;
}
