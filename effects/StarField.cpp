/*
 * Fills the field once on waking by copying the template under this object, so a later change to
 * the range moves nothing.
 */
#include "effects/StarField.h"

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(StarField) {
  r.field("star", &StarField::star);
  r.field("range", &StarField::range);
}

void StarField::awake() {
  if (!star) {
    engine().log().warn("StarField on " + gameObject()->name + ": no star template");
    return;
  }
  tv::Random& rng = engine().random();
  const float r = range;
  for (int i = 0; i < kStars; ++i) {
    tv::GameObject* s = decor::copyOf(engine(), star.get(), transform());
    // With range 50, x and y fall between -50 and 50 and z between 0 and 50. The star is placed
    // before it is marked static.
    s->transform().setPosition(rng.range(tv::Vec3(-r, -r, 0.0f), tv::Vec3(r, r, r)));
    s->isStatic = true;
  }
}
