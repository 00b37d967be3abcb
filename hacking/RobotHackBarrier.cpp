/*
 * Holds a barrier shut until the linked robot's hacked flag is seen, then opens it once. start()
 * sets the closed state, update() polls the flag and switches everything over, and spinLock() runs
 * on as a routine.
 */
#include "hacking/RobotHackBarrier.h"

#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(RobotHackBarrier) {
  r.field("enemy_script", &RobotHackBarrier::enemy_script);
  r.field("doorScript_comp", &RobotHackBarrier::doorScript_comp);
  r.field("boxCol", &RobotHackBarrier::boxCol);
  r.field("lockMRs", &RobotHackBarrier::lockMRs);
  r.field("unlockMat", &RobotHackBarrier::unlockMat);
  r.field("pipeParent", &RobotHackBarrier::pipeParent);
  r.field("arrow_group_robotBarrier", &RobotHackBarrier::arrow_group_robotBarrier);
}

void RobotHackBarrier::start() {
  if (boxCol) boxCol->setIsTrigger(false);
  if (doorScript_comp) doorScript_comp->setEnabled(false);
  if (arrow_group_robotBarrier) arrow_group_robotBarrier->setActive(false);
}

void RobotHackBarrier::update() {
  // Once open it stays open, whatever the robot does afterwards (a rewind, a recovery).
  if (unlocked || !enemy_script || !enemy_script->hacked) return;
  // Latched before anything else, so later frames return early and do not start a second
  // spinLock().
  unlocked = true;
  if (doorScript_comp) doorScript_comp->setEnabled(true);
  if (boxCol) boxCol->setIsTrigger(true);
  for (tv::MeshRenderer* mr : tv::alive(lockMRs))
    if (unlockMat) mr->setSharedMaterial(unlockMat);
  startRoutine(spinLock());
  if (arrow_group_robotBarrier) arrow_group_robotBarrier->setActive(true);
}

tv::Routine RobotHackBarrier::spinLock() {
  for (int i = 0; i < 100; ++i) {
    // The angle falls from 180 degrees at i = 0 through 90 at i = 50 to 1.8 at i = 99. Dividing by
    // 100.0f matters: integer division would give 0 on each pass.
    if (pipeParent) pipeParent->transform().setLocalEulerAngles(tv::Vec3(0, 180.0f * (1.0f - i / 100.0f), 0));
    co_await tv::wait::seconds(engine().time().deltaTime());
  }
}
