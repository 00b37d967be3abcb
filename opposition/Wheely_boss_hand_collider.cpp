/*
 * Arms a hand of the boss only while the boss is in its Punching state. update() copies that state
 * to the box each frame, and a collision with the avatar goes through hit() to Die_Flying() with
 * the boss's position.
 */
#include "opposition/Wheely_boss_hand_collider.h"

#include "core/CubeMover.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "opposition/WheelyBoss_script.h"

TOVIKA_COMPONENT(Wheely_boss_hand_collider) {}

void Wheely_boss_hand_collider::start() {
  boxCol = getComponent<tv::BoxCollider>();
  if (tv::BoxCollider* b = boxCol.get()) b->setSize(tv::Vec3(4, 4, 4));
  boss_script = gameObject()->getComponentInParent<WheelyBoss_script>();
  gameObject()->tag = "Boss";
}

void Wheely_boss_hand_collider::update() {
  const WheelyBoss_script* boss = boss_script.get();
  // Without a boss above it the box stays off.
  if (tv::BoxCollider* b = boxCol.get())
    b->setEnabled(boss && boss->currentState == WheelyBoss_script::BossState::Punching);
}

void Wheely_boss_hand_collider::hit(tv::GameObject* other) {
  if (!other || !other->compareTag("Player")) return;
  const WheelyBoss_script* boss = boss_script.get();
  // Tested again because the box follows the state only once a frame, so a contact may arrive
  // after the punching has ended.
  if (!boss || boss->currentState != WheelyBoss_script::BossState::Punching) return;
  if (CubeMover* pm = other->getComponent<CubeMover>()) pm->Die_Flying(boss->transform()->position());
}

void Wheely_boss_hand_collider::onCollisionEnter(const tv::Collision& c) { hit(c.gameObject); }
