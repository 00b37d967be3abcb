/*
 * Copies one template pumpkinCount times under this object and gives each copy its own random
 * world position; without a template, or with a count of zero or less, it places nothing.
 */
#include "effects/Pumpkin_replicator.h"

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Pumpkin_replicator) {
  r.field("pumpkin_orig", &Pumpkin_replicator::pumpkin_orig);
  r.field("pumpkinCount", &Pumpkin_replicator::pumpkinCount);
}

void Pumpkin_replicator::start() {
  if (!pumpkin_orig) return;
  tv::Random& rng = engine().random();
  for (int i = 0; i < pumpkinCount; ++i) {
    tv::GameObject* p = decor::copyOf(engine(), pumpkin_orig.get(), transform());
    p->transform().setPosition(rng.rangeXZ(-100.0f, 100.0f, 0.15f, -100.0f, 100.0f));
  }
}
