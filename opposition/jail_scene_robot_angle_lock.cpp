/*
 * Watches the avatar each frame and reacts in two independent ways. A death is latched in wasDead;
 * the return to life releases the latch and starts turn(), which keeps the robot's script and
 * agent disabled while it rotates the body. Separately, the avatar's x position decides whether
 * the first checkpoint is moved. update() does nothing unless start() has found the avatar's
 * CubeMover.
 */
#include "opposition/jail_scene_robot_angle_lock.h"

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(jail_scene_robot_angle_lock) {
  r.field("robotBod", &jail_scene_robot_angle_lock::robotBod);
  r.field("playerPos_moveCheckpoint", &jail_scene_robot_angle_lock::playerPos_moveCheckpoint);
}

void jail_scene_robot_angle_lock::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* body = robotBod.get())
    if (tv::Transform* parent = body->transform().parent()) {
      enemyBod = parent->gameObject();
      enemyScript = enemyBod->getComponent<enemySc>();
      enemyNav = enemyBod->getComponent<tv::NavMeshAgent>();
    }
  if (!enemyScript) e.log().warn("jail_scene_robot_angle_lock on " + gameObject()->name + ": no robot to turn");
  player = e.findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (tv::GameObject* sys = e.findWithTag("CheckpointSys"))
    if (!sys->transform().children().empty()) beginningCheckpoint_t = sys->transform().children()[0];
}

void jail_scene_robot_angle_lock::update() {
  CubeMover* avatar = player_script.get();
  if (!avatar) return;
  // The load point is read while the avatar is dead, so its value after the revival plays no part.
  if (!avatar->alive && PrefKeys::combinedLoadPoint.get(engine().prefs()) == 0) wasDead = true;
  if (wasDead && avatar->alive) {
    wasDead = false;
    startRoutine(turn());
  }
  const float x = avatar->transform()->position().x;
  if (x > kWindowMinX && x < kWindowMaxX && beginningCheckpoint_t)
    beginningCheckpoint_t->setPosition(playerPos_moveCheckpoint);
}

tv::Routine jail_scene_robot_angle_lock::turn() {
  turning_ = true;
  if (enemySc* s = enemyScript.get()) s->setEnabled(false);
  if (tv::NavMeshAgent* n = enemyNav.get()) n->setEnabled(false);
  float timer = 0;
  while (timer < kTurnSeconds) {
    co_await tv::wait::endOfFrame();
    if (tv::GameObject* body = robotBod.get()) {
      tv::Transform& t = body->transform();
      // Blends from the current angles, not from a stored start, so progress compounds: the first
      // pass has factor 0 and changes nothing, and at half a second one frame closes half of what
      // is left.
      t.setLocalEulerAngles(tv::math::lerp(t.localEulerAngles(), tv::Vec3(0, 90, 0), timer));
    }
    timer += engine().time().deltaTime();
  }
  // The agent comes back before the script, so this routine never enables the script over a
  // disabled agent.
  if (tv::NavMeshAgent* n = enemyNav.get()) n->setEnabled(true);
  if (enemySc* s = enemyScript.get()) s->setEnabled(true);
  turning_ = false;
}
