#include "effects/RagDollClone.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RagDollClone) { r.field("forceRange", &RagDollClone::forceRange); }

void RagDollClone::start() {
  rbd = gameObject()->getComponent<tv::RigidBody>();
  SetRandomPosition();
}

void RagDollClone::SetRandomPosition() {
  if (idle.missing(*this, rbd != nullptr, "RagDollClone", "rigid body")) return;
  rbd->setVelocity(tv::Vec3(0));
  ApplyRandomForce(5 * forceRange, 0, 5 * forceRange);
  tv::Random& rng = engine().random();
  transform()->setPosition(tv::Vec3(rng.range(-50.0f, 50.0f), rng.range(30.0f, 60.0f), rng.range(-6.0f, -3.0f)));
}

void RagDollClone::ApplyRandomForce(float ax, float ay, float az) {
  if (!rbd) return;
  tv::Random& rng = engine().random();
  rbd->setVelocity(tv::Vec3(rng.range(-ax, ax), rng.range(0.0f, ay), rng.range(-az, az)));
}

void RagDollClone::update() {
  if (idle.missing(*this, rbd != nullptr, "RagDollClone", "rigid body")) return;
  if (transform()->position().y < -20) SetRandomPosition();
  if (tv::math::magnitude(rbd->velocity()) < 0.1f) ApplyRandomForce(20 * forceRange, 20 * forceRange, 20 * forceRange);
}
