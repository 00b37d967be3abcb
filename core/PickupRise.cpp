/*
 * Records each part's start position, then a coroutine poses the parts and the caption from that
 * record once per physics step and calls back at the end.
 */
#include "core/PickupRise.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace pickup {

std::vector<Part> PartsOf(const std::vector<tv::Transform*>& transforms) {
  std::vector<Part> out;
  for (tv::Transform* t : transforms)
    if (t) out.push_back({tv::Ref<tv::GameObject>(t->gameObject()), t->localPosition()});
  return out;
}

void Apply(const std::vector<Part>& parts, tv::Text* caption, float i) {
  for (const Part& p : parts) {
    tv::GameObject* go = p.object.get();
    if (!go) continue;
    go->transform().setLocalScale(tv::Vec3(i, i, i));
    // Measured from the recorded start, so steps never add up: at i = 0.25 the part stands 1.5
    // above it.
    go->transform().setLocalPosition(p.start + tv::Vec3(0, 2 * (1 - i), 0));
  }
  if (caption) caption->color = tv::Color(1, 1, 1, i);
}

tv::Routine ShrinkAndRise(std::vector<Part> parts, tv::Ref<tv::Text> caption, std::function<void()> done) {
  // Level 0 is never applied, so hiding the tiny remainder is left to done.
  for (float i = 1; i > 0; i -= 0.002f) {
    Apply(parts, caption.get(), i);
    co_await tv::wait::fixedStep();
  }
  if (done) done();
}

}  // namespace pickup
