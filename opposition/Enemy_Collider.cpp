/*
 * Turns trigger contacts with the avatar into a flag and a last known position. Enter and stay
 * both refresh them through touched, which restarts a countdown that lowers the flag if contacts
 * stop.
 */
#include "opposition/Enemy_Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Enemy_Collider) {}

void Enemy_Collider::awake() {
  gameObject()->layer = kConeLayer;
  if (tv::Physics* physics = engine().service<tv::Physics>()) {
    // The first cone to wake sets the layer's rules; since they make cones ignore each other,
    // later cones find that pair set and skip the loop.
    if (!physics->getIgnoreLayerCollision(kConeLayer, kConeLayer))
      for (int l = 0; l < 32; ++l) physics->ignoreLayerCollision(kConeLayer, l, l != kAvatarLayer);
  }
}

void Enemy_Collider::start() {
  player = engine().findWithTag("Player");
  playerCollide = false;
}

tv::GameObject* Enemy_Collider::playerOf(tv::Collider& other) {
  tv::GameObject* go = other.gameObject();
  if (go && go->compareTag("Player")) return go;
  // The avatar's tag may sit on the body instead of on the touching child collider.
  tv::RigidBody* rb = other.attachedRigidbody();
  if (rb && rb->gameObject()->compareTag("Player")) return rb->gameObject();
  return nullptr;
}

void Enemy_Collider::touched(tv::Collider& other) {
  tv::GameObject* p = playerOf(other);
  if (!p) return;
  playerCollide = true;
  playerLastLocation = p->transform().position();
  // The old countdown must go first, or it would lower the flag too early despite this fresh
  // contact.
  stopAllRoutines();
  startRoutine(holdContact());
}

void Enemy_Collider::onTriggerExit(tv::Collider& other) {
  if (!playerOf(other)) return;
  stopAllRoutines();
  playerCollide = false;
}

tv::Routine Enemy_Collider::holdContact() {
  co_await tv::wait::seconds(kContactHold);
  playerCollide = false;
}
