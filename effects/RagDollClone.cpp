/*
 * The doll is driven by setting its body's velocity directly. Update checks first for a fall below
 * the limit, then for near standstill, and both cases draw new random values.
 */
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
  // The zero for y makes a respawned doll start with sideways speed only.
  ApplyRandomForce(5 * forceRange, 0, 5 * forceRange);
  tv::Random& rng = engine().random();
  transform()->setPosition(rng.range(tv::Vec3(-50.0f, 30.0f, -6.0f), tv::Vec3(50.0f, 60.0f, -3.0f)));
}

void RagDollClone::ApplyRandomForce(float ax, float ay, float az) {
  if (!rbd) return;
  tv::Random& rng = engine().random();
  // The old velocity is replaced, and y is never drawn below zero. With forceRange at 10, a kick
  // gives x and z within 200 either way and y from 0 to 200.
  rbd->setVelocity(rng.range(tv::Vec3(-ax, 0.0f, -az), tv::Vec3(ax, ay, az)));
}

void RagDollClone::update() {
  if (idle.missing(*this, rbd != nullptr, "RagDollClone", "rigid body")) return;
  if (transform()->position().y < -20) SetRandomPosition();
  if (tv::math::magnitude(rbd->velocity()) < 0.1f) ApplyRandomForce(20 * forceRange, 20 * forceRange, 20 * forceRange);
}
