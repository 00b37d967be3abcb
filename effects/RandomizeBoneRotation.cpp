/*
 * Start places the object on the ring, collects the transforms of its subtree and gives each a
 * random pose and turning direction. Update then adds a small turn to each, scaled by noise
 * sampled at its current angles, so the pace varies.
 */
#include "effects/RandomizeBoneRotation.h"

#include <cmath>

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RandomizeBoneRotation) {}

void RandomizeBoneRotation::start() {
  tv::Random& rng = engine().random();
  const float a = rng.range(0.0f, 2 * tv::kPi);
  const float r = rng.range(4.5f, 6.5f);
  const float h = rng.range(1.0f, 6.0f);
  transform()->setLocalPosition(tv::Vec3(r * std::sin(a), h, r * std::cos(a)));
  bones.clear();
  decor::subtree(transform(), bones);
  rotDir.clear();
  for (tv::Transform* b : bones) {
    b->setLocalEulerAngles(rng.onUnitSphere() * 360.0f);
    // rotDir must keep one entry per bone, since update reads both lists by the same index.
    rotDir.push_back(rng.onUnitSphere());
  }
}

void RandomizeBoneRotation::update() {
  const float dt = engine().time().deltaTime();
  for (size_t i = 0; i < bones.size(); ++i) {
    const tv::Vec3 e = bones[i]->localEulerAngles();
    bones[i]->setLocalEulerAngles(e + rotDir[i] * (tv::noise::perlin(e.x, e.z) * dt * 30));
  }
}
