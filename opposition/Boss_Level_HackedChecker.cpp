/*
 * Watches the pillars and runs the end of the boss fight. update() recounts the unlocked pillars
 * and, the first time the count equals kPillars, starts winSequence() and musicFade() side by
 * side. winSequence() is a single long routine whose order matters: it stops the boss, hides it
 * behind the flash, takes the camera from CameraControl for the pan, gives it back, then waits for
 * the avatar at the exit. bossDefeated and wallOpen_ mark its stages, and bossDefeated also ends
 * the distance framing in update().
 */
#include "opposition/Boss_Level_HackedChecker.h"

#include <algorithm>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/LevelScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "opposition/Boss_Level_Wall.h"
#include "opposition/HackableMonolith.h"
#include "opposition/WheelyBoss_script.h"

// playerObj, bossObj, cameraObj, camControlScript, bloomScript and endWhite are not registered;
// start() and winSequence() look them up.
TOVIKA_COMPONENT(Boss_Level_HackedChecker) {
  r.field("groundPattern", &Boss_Level_HackedChecker::groundPattern);
  r.field("monolith_scripts", &Boss_Level_HackedChecker::monolith_scripts);
  r.field("thisLR", &Boss_Level_HackedChecker::thisLR);
  r.field("boss_script", &Boss_Level_HackedChecker::boss_script);
  r.field("whiteSphere", &Boss_Level_HackedChecker::whiteSphere);
  r.field("bossLandingTarget", &Boss_Level_HackedChecker::bossLandingTarget);
  r.field("boss_agent", &Boss_Level_HackedChecker::boss_agent);
  r.field("renderCam_glitchScript", &Boss_Level_HackedChecker::renderCam_glitchScript);
  r.field("circle_wall", &Boss_Level_HackedChecker::circle_wall);
  r.field("circle_wall_lock", &Boss_Level_HackedChecker::circle_wall_lock);
  r.field("endPath", &Boss_Level_HackedChecker::endPath);
  r.field("circleWallLock1", &Boss_Level_HackedChecker::circleWallLock1);
  r.field("circleWallLock2", &Boss_Level_HackedChecker::circleWallLock2);
  r.field("circleWall_openMat", &Boss_Level_HackedChecker::circleWall_openMat);
  r.field("lockSpin_sound", &Boss_Level_HackedChecker::lockSpin_sound);
  r.field("explosion_sound", &Boss_Level_HackedChecker::explosion_sound);
  r.field("hackLoop", &Boss_Level_HackedChecker::hackLoop);
  r.field("ambience_penta", &Boss_Level_HackedChecker::ambience_penta);
  r.field("ambience_door", &Boss_Level_HackedChecker::ambience_door);
  r.field("bossBGM", &Boss_Level_HackedChecker::bossBGM);
}

void Boss_Level_HackedChecker::start() {
  tv::Engine& e = engine();
  playerObj = e.findWithTag("Player");
  if (WheelyBoss_script* b = boss_script.get()) bossObj = b->gameObject();
  // The exit path stays hidden until winSequence() shows it.
  if (tv::GameObject* p = endPath.get()) p->setActive(false);
  cameraObj = e.findWithTag("MainCamera");
  if (tv::GameObject* c = cameraObj.get()) camControlScript = c->getComponent<CameraControl>();
}

void Boss_Level_HackedChecker::update() {
  const float dt = engine().time().deltaTime();
  const tv::GameObject* p = playerObj.get();
  const tv::GameObject* b = bossObj.get();
  if (!bossDefeated && p && b) {
    playerBossDistance = tv::math::distance(p->transform().position(), b->transform().position());
    // A gap of 12 gives a camera distance of 30, a gap of 40 gives 40 and a gap of 80 gives 55.
    if (CameraControl* cc = camControlScript.get()) cc->cameraDistance = std::clamp(playerBossDistance, 30.0f, 55.0f);
  }
  // Counted afresh on each update, so a pillar that stopped reporting itself unlocked would drop
  // out again.
  hackedMonoliths_num = 0;
  for (const HackableMonolith* m : tv::live(monolith_scripts))
    if (m->Return_unlockedStatus()) ++hackedMonoliths_num;
  if (hackedMonoliths_num != kPillars) return;
  // The count can stay at six for many frames; the flag keeps the two routines from being started
  // again.
  if (!finalSequenceBegan) {
    finalSequenceBegan = true;
    startRoutine(winSequence());
    startRoutine(musicFade());
  }
  const tv::Color red(1, 0, 0, 1);
  if (tv::LineRenderer* l = thisLR.get()) {
    // Each frame closes the fraction dt of the remaining gap, so the colour changes quickly at
    // first and then ever more slowly; the ground pattern below moves at half that rate.
    l->startColor = tv::math::lerp(l->startColor, red, dt);
    l->endColor = tv::math::lerp(l->endColor, red, dt);
  }
  for (tv::LineRenderer* l : tv::live(groundPattern)) {
    l->startColor = tv::math::lerp(l->startColor, red, dt * 0.5f);
    l->endColor = tv::math::lerp(l->endColor, red, dt * 0.5f);
  }
}

void Boss_Level_HackedChecker::lateUpdate() {
  tv::AudioSource* loop = hackLoop.get();
  if (!loop) return;
  // One advancing pillar is enough to keep the shared loop running, however many others are idle.
  const bool any = std::any_of(monolith_scripts.begin(), monolith_scripts.end(),
                               [](const tv::Ref<HackableMonolith>& m) { return m && m->unlocking; });
  if (!any)
    loop->pause();
  else if (!loop->isPlaying() || loop->isPaused()) {
    // A paused loop resumes through unPause(); one that is not playing for another reason is
    // started with play().
    if (loop->isPaused())
      loop->unPause();
    else
      loop->play();
  }
}

// Fades from whatever volume the music has now, in about twenty steps of 1/60 s, so roughly a
// third of a second. The wait counts real seconds, and the source is fetched again after each wait
// because it may be gone by then.
tv::Routine Boss_Level_HackedChecker::musicFade() {
  tv::AudioSource* s = bossBGM.get();
  if (!s) co_return;
  const float from = s->volume;
  for (float i = 0; i <= 1; i += 0.05f) {
    if (tv::AudioSource* m = bossBGM.get()) m->volume = tv::math::lerp(from, 0.0f, i);
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  if (tv::AudioSource* m = bossBGM.get()) {
    // Adding 0.05 repeatedly in floating point may end short of 1, so the volume is set to exactly
    // 0 before the stop.
    m->volume = 0;
    m->stop();
  }
}

tv::Routine Boss_Level_HackedChecker::winSequence() {
  tv::Engine& e = engine();
  if (WheelyBoss_script* b = boss_script.get()) {
    // The boss script goes off here and its agent just below, so neither drives the boss while the
    // flash covers it.
    b->setEnabled(false);
    b->Set_Laser_Active_Status(false);
  }
  if (tv::NavMeshAgent* a = boss_agent.get()) a->setEnabled(false);
  if (tv::GameObject* c = cameraObj.get()) bloomScript = c->getComponent<tv::BloomEffect>();
  if (tv::BloomEffect* bl = bloomScript.get()) bl->setEnabled(true);
  if (tv::GameObject* t = bossLandingTarget.get()) t->setActive(false);
  for (tv::AudioSource* s : {ambience_penta.get(), ambience_door.get(), explosion_sound.get()})
    if (s) s->play();

  // Steps of 0.0025 make about 400 fixed steps; halfway through, the bloom is 2.5 and the sphere's
  // scale is 20.
  for (float i = 0; i <= 1; i += 0.0025f) {
    if (tv::BloomEffect* bl = bloomScript.get()) bl->intensity = tv::math::lerp(0.0f, 5.0f, i);
    if (tv::GameObject* w = whiteSphere.get())
      w->transform().setLocalScale(tv::math::lerp(tv::Vec3(0), tv::Vec3(40), i));
    co_await tv::wait::fixedStep();
  }
  // The sphere becomes a sibling of the boss, so the shrinking of the boss in the next loop does
  // not scale the sphere as well.
  if (tv::GameObject* w = whiteSphere.get(); w && bossObj) w->transform().setParent(bossObj->transform().parent());
  if (tv::LineRenderer* l = thisLR.get()) l->startColor = l->endColor = tv::Color::clear();
  co_await tv::wait::seconds(1);
  for (HackableMonolith* m : tv::live(monolith_scripts)) m->KillLines();

  // About 500 fixed steps: the sphere and the boss shrink together while the bloom settles near
  // 0.2, where it stays enabled.
  for (float i = 0; i <= 1; i += 0.002f) {
    if (tv::BloomEffect* bl = bloomScript.get()) bl->intensity = tv::math::lerp(5.0f, 0.2f, i);
    if (tv::GameObject* w = whiteSphere.get())
      w->transform().setLocalScale(tv::math::lerp(tv::Vec3(40), tv::Vec3(0), i));
    if (tv::GameObject* b = bossObj.get()) b->transform().setLocalScale(tv::math::lerp(tv::Vec3(1), tv::Vec3(0), i));
    co_await tv::wait::fixedStep();
  }
  if (tv::GameObject* b = bossObj.get()) b->setActive(false);
  // From here update() stops writing cameraDistance, and CameraControl is disabled so that the pan
  // below has the camera to itself.
  bossDefeated = true;
  if (CameraControl* cc = camControlScript.get()) cc->setEnabled(false);
  co_await tv::wait::seconds(2);

  if (GlitchEffect* g = renderCam_glitchScript.get()) g->setEnabled(false);
  tv::GameObject* cam = cameraObj.get();
  // The target keeps the camera's present height, so the pan moves it in x and z alone.
  const tv::Vec3 camTarget(1610, cam ? cam->transform().position().y : 0, -101);
  for (tv::MeshRenderer* m : {circleWallLock1.get(), circleWallLock2.get()})
    if (m && circleWall_openMat) m->setSharedMaterial(circleWall_openMat);
  if (tv::MeshRenderer* m = circleWallLock1.get()) {
    m->transform()->setLocalPosition(tv::Vec3(39.76f, 1.5f, 0));
    if (tv::BoxCollider* box = m->gameObject()->getComponent<tv::BoxCollider>()) box->setEnabled(false);
  }
  if (tv::MeshRenderer* m = circleWallLock2.get()) m->transform()->setLocalPosition(tv::Vec3(0.03f, 0.008f, 0.063f));
  if (Boss_Level_Wall* w = e.findObjectOfType<Boss_Level_Wall>()) w->setEnabled(false);
  if (tv::GameObject* p = endPath.get()) p->setActive(true);
  // The start point is fixed before the loop; lerping from the moving camera instead would bend
  // the even pan into an easing one.
  const tv::Vec3 camFrom = cam ? cam->transform().position() : camTarget;
  if (tv::AudioSource* s = lockSpin_sound.get()) s->play();
  // One variable drives both wall and camera: at a = 180 the pan is at 0, at a = 90 it is halfway.
  // Steps of 0.35 do not divide 180 evenly, so the last pass leaves about 0.1 degree, which the
  // assignment after the loop removes.
  for (float a = 180; a >= 0; a -= 0.35f) {
    if (tv::GameObject* c = cameraObj.get()) {
      c->transform().setPosition(tv::math::lerp(camFrom, camTarget, 1 - a / 180));
      if (const tv::GameObject* lock = circle_wall_lock.get()) c->transform().lookAt(lock->transform().position());
    }
    if (tv::GameObject* w = circle_wall.get()) w->transform().setLocalEulerAngles(tv::Vec3(0, a, 0));
    co_await tv::wait::fixedStep();
  }
  if (tv::GameObject* w = circle_wall.get()) {
    w->transform().setLocalEulerAngles(tv::Vec3(0));
    if (w->transform().childCount() > 1)
      if (tv::MeshCollider* mc = w->transform().child(1)->gameObject()->getComponent<tv::MeshCollider>())
        mc->setEnabled(false);
  }
  if (CameraControl* cc = camControlScript.get()) {
    cc->setEnabled(true);
    cc->bossLevel = false;
  }
  // lookAt() left the camera facing the lock, so the play angle is set again.
  if (tv::GameObject* c = cameraObj.get()) c->transform().setEulerAngles(tv::Vec3(37.84f, 45, 0));
  wallOpen_ = true;

  while (!playerObj || playerObj->transform().position().x < kExitX) co_await tv::wait::endOfFrame();

  // The wait above ends only with a live playerObj, so it is used here without another test.
  if (CubeMover* pm = playerObj->getComponent<CubeMover>()) pm->setEnabled(false);
  tv::GameObject* ui = e.findWithTag("UI");
  // Child 17 exists only when there are at least 18 children.
  tv::GameObject* cover = ui && ui->transform().childCount() > 17 ? ui->transform().child(17)->gameObject() : nullptr;
  endWhite = cover ? cover->getComponent<tv::Image>() : nullptr;
  if (endWhite) {
    cover->setActive(true);
    // Unscaled time keeps the 2.5 s fade going even if the game's time scale is 0; at 1.25 s the
    // cover is half opaque.
    for (float a = 0; a < 2.5f; a += e.time().unscaledDeltaTime()) {
      if (tv::Image* w = endWhite.get()) w->color = tv::Color(1, 1, 1, a / 2.5f);
      co_await tv::wait::nextFrame();
    }
  } else {
    // The avatar's control is already off at this point, so a UI without the cover skips the fade
    // and still reaches the load.
    e.log().warn("Boss_Level_HackedChecker: the \"UI\" object has no white cover (child 17); loading on");
  }
  LevelScenes::of(e)->loadSingle("snowTest");
}
