/*
 * Keeps the goal's locked or open state and shows the change to open. Unlock swaps the materials,
 * lets a fake door be walked through and starts the cylinder routine; start runs the same path for
 * a goal that the scene already marks as unlocked. PlayerWins only logs and plays the sound found
 * in start.
 */
#include "core/EndGoal.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(EndGoal) {
  r.field("unlocked", &EndGoal::unlocked);
  r.field("unlockMat", &EndGoal::unlockMat);
  r.field("pipeParent", &EndGoal::pipeParent);
  r.field("EndAudio_obj", &EndGoal::EndAudio_obj);
  r.field("fakeDoor", &EndGoal::fakeDoor);
  r.field("fakeOutEnableObjects", &EndGoal::fakeOutEnableObjects);
}

void EndGoal::awake() {
  player = engine().findWithTag("Player");
  for (tv::GameObject* go : tv::alive(fakeOutEnableObjects)) go->setActive(false);
}

void EndGoal::start() {
  if (unlocked) Unlock();
  if (EndAudio_obj) endAudio = EndAudio_obj->getComponent<tv::AudioSource>();
}

void EndGoal::PlayerWins() {
  engine().log().info("player reached the goal");
  if (endAudio) endAudio->play();
}

void EndGoal::Unlock() {
  unlocked = true;
  engine().log().info("goal unlocked");
  if (unlockMat)
    for (tv::MeshRenderer* mr : gameObject()->getComponentsInChildren<tv::MeshRenderer>(true))
      mr->setSharedMaterial(unlockMat);
  if (fakeDoor) {
    // A trigger no longer blocks bodies, so the avatar can pass through the doorway.
    if (auto* box = getComponent<tv::BoxCollider>()) box->setIsTrigger(true);
    for (tv::GameObject* go : tv::alive(fakeOutEnableObjects)) go->setActive(true);
  }
  // Ends a turn still in progress, or two routines would write different angles to the same
  // cylinder. It stops every routine of this behaviour.
  stopAllRoutines();
  startRoutine(turnCylinder());
}

tv::Routine EndGoal::turnCylinder() {
  // One step of 1.8 degrees per wait; the last, i = 99, leaves the cylinder at 178.2.
  for (int i = 0; i < 100; ++i) {
    if (pipeParent) pipeParent->transform().setLocalEulerAngles(tv::Vec3(0, 0, 1.8f * i));
    co_await tv::wait::seconds(engine().time().fixedDeltaTime());
  }
}
