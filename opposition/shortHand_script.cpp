/*
 * Carries a projectile outwards from the emitter and brings it back to rest. fixedUpdate() moves
 * it by moveDir, and update() measures how far it has gone and decides whether it is in flight,
 * ready or parked. This class only ever zeroes moveDir, so a launch has to come from outside.
 */
#include "opposition/shortHand_script.h"

#include "core/CubeMover.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/WheelyBoss_script.h"

TOVIKA_COMPONENT(shortHand_script) {}

// At wake, before the emitter's start takes its projectiles out from under it.
void shortHand_script::awake() {
  transform()->setLocalEulerAngles(tv::Vec3(270, engine().random().range(0.0f, 1.0f) * 360, 0));
  bossScript = gameObject()->getComponentInParent<WheelyBoss_script>();
  emitterParent = transform()->parent();
  emitterObj = emitterParent ? emitterParent->gameObject() : nullptr;
}

void shortHand_script::update() {
  if (!emitterObj) return;
  const WheelyBoss_script* boss = bossScript.get();
  const bool babies = boss && boss->currentState == WheelyBoss_script::BossState::Babies;
  tv::Transform& me = *transform();
  const tv::Vec3 e = emitterParent->position();
  // Takes the projectile's own height, so only horizontal distance counts.
  const tv::Vec3 axis(e.x, me.position().y, e.z);
  distanceFromParent = tv::math::distance(me.position(), axis);
  if (distanceFromParent > distanceThresh) {
    moveDir = tv::Vec3(0);
    me.setPosition(axis);
    launchReady = true;
    // In the Babies state a returned projectile stays active on the axis; once that state ends,
    // the check below parks it.
    if (!babies) gameObject()->setActive(false);
  } else if (distanceFromParent > 1) {
    launchReady = false;
  }
  if (distanceFromParent < 0.1f && !babies) {
    launchReady = true;
    gameObject()->setActive(false);
  }
  // At rest it follows the emitter sideways.
  if (moveDir == tv::Vec3(0)) me.setPosition(axis);
}

void shortHand_script::fixedUpdate() { transform()->setPosition(transform()->position() + moveDir); }

void shortHand_script::onCollisionEnter(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Player"))
    if (CubeMover* pm = c.gameObject->getComponent<CubeMover>()) pm->KiledByTurret();
}
