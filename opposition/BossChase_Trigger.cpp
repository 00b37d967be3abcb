/*
 * Runs a one-time boss entrance set off by the avatar entering a trigger box. start() fills in
 * missing references, onTriggerEnter() latches the trigger and launches chaseStart(), and that
 * routine moves boss, camera, background and stick offset together from a single progress value,
 * one physics step at a time. When the rise ends it starts redPulse(), which keeps running, and
 * sets the chase speeds. The latch and the two progress flags are what the public queries report.
 */
#include "opposition/BossChase_Trigger.h"

#include <cmath>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"
#include "opposition/Boss_Script.h"

TOVIKA_COMPONENT(BossChase_Trigger) {
  r.field("myBossTrigger", &BossChase_Trigger::myBossTrigger);
  r.field("boss", &BossChase_Trigger::boss);
  r.field("boss_script", &BossChase_Trigger::boss_script);
  r.field("camControl", &BossChase_Trigger::camControl);
  r.field("inputScript", &BossChase_Trigger::inputScript);
  r.field("playerScript", &BossChase_Trigger::playerScript);
  r.field("cam", &BossChase_Trigger::cam);
  r.field("light_script", &BossChase_Trigger::light_script);
  r.field("offset", &BossChase_Trigger::offset);
}

void BossChase_Trigger::start() {
  // Scenes may leave the level's singletons to be found.
  tv::Engine& e = engine();
  // References set by the scene are kept; only the empty ones are looked up.
  if (!camControl || !inputScript || !cam)
    if (tv::GameObject* c = e.findWithTag("MainCamera")) {
      if (!camControl) camControl = c->getComponent<CameraControl>();
      if (!inputScript) inputScript = c->getComponent<Input_script>();
      if (!cam) cam = c->getComponent<tv::Camera>();
    }
  if (!playerScript)
    if (tv::GameObject* p = e.findWithTag("Player")) playerScript = p->getComponent<CubeMover>();
  if (!light_script) light_script = e.findObjectOfType<LightShow>();
  if (!boss_script && boss) boss_script = boss->getComponent<Boss_Script>();
}

void BossChase_Trigger::onTriggerEnter(tv::Collider& other) {
  tv::GameObject* go = other.gameObject();
  tv::RigidBody* rb = other.attachedRigidbody();
  // The tag may sit on the collider's own object or on the object holding its rigid body, so an
  // untagged child collider of the avatar counts too.
  const bool isPlayer = (go && go->compareTag("Player")) || (rb && rb->gameObject()->compareTag("Player"));
  if (!isPlayer || fired_) return;
  // Latched before anything else, so a second collider of the avatar can't start another chase. A
  // trigger of the other type is used up in the same way but starts nothing.
  fired_ = true;
  if (myBossTrigger == BossChase_TriggerType::init) {
    if (boss)
      startRoutine(chaseStart());
    else
      engine().log().warn("BossChase_Trigger on " + gameObject()->name + ": no boss to raise");
  }
  // Once only: the box goes quiet.
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
}

tv::Routine BossChase_Trigger::chaseStart() {
  chaseStarted_ = true;
  tv::GameObject* b = boss.get();
  // Placed at its low starting point before it is activated, so it doesn't appear where the scene
  // left it.
  b->transform().setPosition(tv::Vec3(60.5f, -7, -6.96f));
  b->setActive(true);
  const tv::Vec3 rotFrom(35, 0, 0), rotTo(-10, -90, 0);
  const tv::Vec3 offFrom(0, 12, -17), offTo(10, 1, 0);
  // Halfway, at t = 0.5, the boss is at y = 1.6, the camera angles are (12.5, -45, 0) and the
  // camera offset is (5, 6.5, -8.5). The step is added up in floating point, so the last pass
  // lands near 1 but not necessarily on it.
  for (float t = 0; t <= 1; t += kRiseStep) {
    // References are fetched again on each pass because their objects may be gone after a wait.
    // Only y is driven here; x and z are read back and kept.
    if (tv::GameObject* bb = boss.get()) {
      tv::Vec3 p = bb->transform().position();
      bb->transform().setPosition(tv::Vec3(p.x, tv::math::lerp(-7.0f, 10.2f, t), p.z));
    }
    if (CameraControl* cc = camControl.get()) {
      tv::Vec3 euler = tv::math::lerp(rotFrom, rotTo, t);
      cc->camRotationAngle = euler;  // an orthographic rig re-applies it every frame
      cc->transform()->setEulerAngles(euler);
      cc->cameraOffset = tv::math::lerp(offFrom, offTo, t);
    }
    if (tv::Camera* c = cam.get()) c->backgroundColor = tv::math::lerp(tv::Color(0, 0, 0, 1), tv::Color(1, 1, 1, 1), t);
    if (Input_script* in = inputScript.get())
      in->SetControllerOffset(tv::math::lerp(tv::Vec3(0), tv::Vec3(0, 270, 0), t));
    co_await tv::wait::fixedStep();
  }
  // Ends the state reported by chaseRunning(); the pulse and the running speeds start only from
  // here.
  risen_ = true;
  startRoutine(redPulse());
  if (Boss_Script* bs = boss_script.get()) bs->speed = 8;
  if (CubeMover* pm = playerScript.get()) pm->walkSpeed = 7;
}

tv::Routine BossChase_Trigger::redPulse() {
  float c = 0;
  for (;;) {
    co_await tv::wait::endOfFrame();
    if (LightShow* ls = light_script.get()) {
      // The light show is switched off again every frame, so it stays off even if something
      // re-enables it. The intensity then swings between 0.1 and 0.7, one cycle taking about 1.26
      // s of game time.
      ls->setEnabled(false);
      if (tv::Light* l = ls->light_comp.get()) {
        l->color = tv::Color(1, 0, 0, 1);
        l->intensity = 0.4f + 0.3f * std::sin(c);
      }
    }
    c += 5 * engine().time().deltaTime();
  }
}
