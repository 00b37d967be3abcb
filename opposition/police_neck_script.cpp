/*
 * Points the head at the avatar while the robot above reports a catch, and otherwise resets it to
 * its rest rotation every frame; both references are looked up once, in start().
 */
#include "opposition/police_neck_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(police_neck_script) { r.field("playerHeadOffset", &police_neck_script::playerHeadOffset); }

void police_neck_script::start() {
  player = engine().findWithTag("Player");
  // Replaces whatever the field held, so the aim is one unit above the avatar's position.
  playerHeadOffset = tv::Vec3(0, 1, 0);
  enemy_sc = gameObject()->getComponentInParent<enemySc>();
  hookToEnemySc = static_cast<bool>(enemy_sc);
  if (!hookToEnemySc) engine().log().warn("police_neck_script on " + gameObject()->name + ": no robot above it");
}

void police_neck_script::update() {
  if (!hookToEnemySc) return;
  enemySc* robot = enemy_sc.get();
  tv::GameObject* p = player.get();
  if (robot && p && robot->GetPlayerCaught())
    transform()->lookAt(p->transform().position() + playerHeadOffset);
  else
    transform()->setLocalEulerAngles(tv::Vec3(0));
}
