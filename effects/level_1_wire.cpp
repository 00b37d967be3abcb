/*
 * Prepares a line renderer at start, then on every update puts each of its points near a randomly
 * picked child, so the bolt has a new shape each time.
 */
#include "effects/level_1_wire.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(level_1_wire) {
  r.field("glass_lightning", &level_1_wire::glass_lightning);
  r.field("scale", &level_1_wire::scale);
}

void level_1_wire::start() {
  // A renderer set in the scene wins; otherwise the object's own is used.
  if (!glass_lightning) glass_lightning = gameObject()->getComponent<tv::LineRenderer>();
  if (!glass_lightning) return;
  glass_lightning->setPositionCount(glass_lightning_count);
  glass_lightning->setWidth(0.03f, 0.03f);
  // Needed because update writes world positions taken from the children.
  glass_lightning->useWorldSpace = true;
}

void level_1_wire::update() {
  tv::Transform* t = transform();
  if (!glass_lightning || t->childCount() == 0) return;
  tv::Random& rng = engine().random();
  const float s = scale;
  for (int i = 0; i < glass_lightning_count; ++i) {
    // Picks are independent, so a child may come up twice running or not at all. With a scale of
    // 0.2 the point lands within 0.2 of it on each axis.
    const tv::Vec3 p = t->child(rng.range(0, t->childCount()))->position();
    glass_lightning->setPosition(i, p + rng.range(tv::Vec3(-s, -s, -s), tv::Vec3(s, s, s)));
  }
}
