/*
 * Gathers the rig's bones at start and adds a random offset to each one every update, with nothing
 * pulling them back.
 */
#include "effects/Glitchy_Tovika.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Glitchy_Tovika) { r.field("multiplier", &Glitchy_Tovika::multiplier); }

void Glitchy_Tovika::start() {
  multiplier = std::clamp(multiplier, 1.0f, 10.0f);
  tv::Transform* t = transform();
  // A missing child at any level leaves t null, so the bone list stays empty and update idles.
  for (int depth = 0; depth < 3 && t; ++depth) t = t->childCount() > 0 ? t->child(0) : nullptr;
  allBones.clear();
  if (t) decor::subtree(t, allBones);
}

void Glitchy_Tovika::update() {
  if (idle.missing(*this, !allBones.empty(), "Glitchy_Tovika", "rig three children deep")) return;
  const float s = engine().time().deltaTime() * multiplier;
  tv::Random& rng = engine().random();
  for (tv::Transform* b : allBones) b->setLocalPosition(b->localPosition() + rng.insideUnitSphere() * s);
}
