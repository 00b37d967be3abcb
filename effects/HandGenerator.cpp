/*
 * Places copies of a template object around this one, once on awake; without a template it does
 * nothing.
 */
#include "effects/HandGenerator.h"

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(HandGenerator) { r.field("handOrig", &HandGenerator::handOrig); }

void HandGenerator::awake() {
  if (!handOrig) return;
  tv::Random& rng = engine().random();
  for (int i = 0; i < kHands; ++i) {
    const tv::Vec3 p = rng.onUnitSphere() * 2.5f;
    tv::GameObject* h = decor::copyOf(engine(), handOrig.get(), transform());
    // Only x and z of the sphere point are used, so hands land 0 to 2.5 units off the axis.
    h->transform().setLocalPosition(tv::Vec3(p.x, rng.range(-12.0f, -10.0f), p.z));
    h->transform().setLocalScale(tv::Vec3(1));
  }
}
