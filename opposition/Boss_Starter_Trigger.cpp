/*
 * Stages the boss's entrance when the avatar first touches this object. start() puts the arena
 * into its idle state and remembers what must be restored; onCollisionEnter() starts setPiece(),
 * which takes control from the player, plays the drop and the emergence, and hands control back
 * with the fight switched on. Part way through, setPiece() sets robotDance on the LightShow, and
 * from then on update() runs bossMood() to pulse the light and sky and aim the render camera.
 * handedBack_ and finished_ mark the last two stages.
 */
#include "opposition/Boss_Starter_Trigger.h"

#include <cmath>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "core/PrefKeys.h"
#include "core/SceneParent.h"
#include "core/Scene_activateObj.h"
#include "core/baby_tovika_animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Registry.h"
#include "opposition/Boss_Level_Wall.h"
#include "opposition/Boss_smallWheelSpin.h"
#include "opposition/HackableMonolith.h"
#include "opposition/WheelyBoss_script.h"

TOVIKA_COMPONENT(Boss_Starter_Trigger) {
  r.field("bossScript0", &Boss_Starter_Trigger::bossScript0);
  r.field("bossSpinArm1", &Boss_Starter_Trigger::bossSpinArm1);
  r.field("bossSpinArm2", &Boss_Starter_Trigger::bossSpinArm2);
  r.field("bossAgent", &Boss_Starter_Trigger::bossAgent);
  r.field("bossObj", &Boss_Starter_Trigger::bossObj);
  r.field("particleSys", &Boss_Starter_Trigger::particleSys);
  r.field("robotDance_audio_Start", &Boss_Starter_Trigger::robotDance_audio_Start);
  r.field("boss_level_wall_script", &Boss_Starter_Trigger::boss_level_wall_script);
  r.field("monoliths", &Boss_Starter_Trigger::monoliths);
  r.field("renderCamObj", &Boss_Starter_Trigger::renderCamObj);
  r.field("renderMat", &Boss_Starter_Trigger::renderMat);
  r.field("renderMatRotation", &Boss_Starter_Trigger::renderMatRotation);
  r.field("renderMatExposure", &Boss_Starter_Trigger::renderMatExposure);
  r.field("renderMat_glitchScript", &Boss_Starter_Trigger::renderMat_glitchScript);
  r.field("renderScreen", &Boss_Starter_Trigger::renderScreen);
  r.field("glowingTovika", &Boss_Starter_Trigger::glowingTovika);
  r.field("fallingTovika", &Boss_Starter_Trigger::fallingTovika);
  r.field("fallingExplosionPS", &Boss_Starter_Trigger::fallingExplosionPS);
  r.field("bossEmergeSound", &Boss_Starter_Trigger::bossEmergeSound);
  r.field("ghostDropSound", &Boss_Starter_Trigger::ghostDropSound);
  r.field("circleLines", &Boss_Starter_Trigger::circleLines);
}

void Boss_Starter_Trigger::start() {
  tv::Engine& e = engine();
  boxCol = getComponent<tv::BoxCollider>();
  cameraObj = e.findWithTag("MainCamera");
  if (tv::GameObject* c = cameraObj.get()) camComp = c->getComponent<tv::Camera>();
  if (tv::ParticleSystem* ps = particleSys.get()) {
    ps->gameObject()->setActive(false);
    ps->stop();
  }
  // The agent stays off until the emergence is over, because the boss is placed through its
  // transform until then and an active agent would contend for the position.
  if (tv::NavMeshAgent* a = bossAgent.get()) a->setEnabled(false);
  // Both positions are local to the boss's parent; the rise covers a little over 16 units.
  bossStartPos = tv::Vec3(0, -15.5f, 0);
  bossEndPos = tv::Vec3(0, 0.6520914f, 0);
  if (tv::GameObject* b = bossObj.get()) {
    b->setActive(false);
    b->transform().setLocalPosition(bossStartPos);
  }
  player = e.findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (tv::GameObject* l = e.findWithTag("DirectionalLight")) {
    light_script = l->getComponent<LightShow>();
    mainLight = l->getComponent<tv::Light>();
  }
  hackableMonolithScripts.clear();
  for (tv::GameObject* m : tv::live(monoliths))
    if (HackableMonolith* h = m->getComponent<HackableMonolith>()) {
      hackableMonolithScripts.push_back(h);
      // The pillars' scripts are collected now but kept off, so no hacking can begin before the
      // handover enables them.
      h->setEnabled(false);
    }
  // The setting works as a switch here, not as a level: 0 mutes the track, and 0.3 or 1 both give
  // 0.7.
  if (tv::AudioSource* s = robotDance_audio_Start.get())
    s->volume = PrefKeys::BGM_volume.get(e.prefs()) == 0 ? 0.0f : 0.7f;
  lr_group.clear();
  lr_group_origWidths.clear();
  if (tv::GameObject* c = circleLines.get())
    for (tv::LineRenderer* lr : c->getComponentsInChildren<tv::LineRenderer>(true)) {
      // The two lists grow in step, so index k means the same line in both. One width per line is
      // kept, and the handover writes it to both ends.
      lr_group.push_back(lr);
      lr_group_origWidths.push_back(lr->startWidth);
    }
  if (!renderTexture) renderTexture = std::make_shared<tv::RenderTexture>(256, 256);
}

void Boss_Starter_Trigger::onCollisionEnter(const tv::Collision& c) {
  // The flag is set on the first accepted contact, so touching the box again during the set piece
  // cannot start a second run.
  if (collided || !c.gameObject || !c.gameObject->compareTag("Player")) return;
  collided = true;
  // The arena stays whatever the avatar's distance from here.
  if (tv::Transform* p = transform()->parent())
    if (Scene_activateObj* s = p->gameObject()->getComponent<Scene_activateObj>()) s->setEnabled(false);
  startRoutine(setPiece());
}

// Runs as one timeline over fixed steps: the takeover, the drop, the arena setup, the rise and the
// handover. What is switched off at the top has to be switched on again near the end, or the
// player stays without control.
tv::Routine Boss_Starter_Trigger::setPiece() {
  tv::Engine& e = engine();
  tv::GameObject* camObj = cameraObj.get();
  if (camObj) {
    camInput = camObj->getComponent<Input_script>();
    camControl_script = camObj->getComponent<CameraControl>();
  }
  Input_script* in = camInput.get();
  // The avatar script named by the input script is preferred; player_script from start() steps in
  // when there is no input script or it returns null.
  CubeMover* pm = in ? in->Return_PlayerScript() : player_script.get();
  if (!pm) pm = player_script.get();
  baby_tovika_animation* anim = pm ? pm->Return_PlayerAnim() : nullptr;
  if (in) in->Set_Recall_Audio_Speed(-1);
  // The camera, movement, input and agent are stopped before the first wait, so the scene is
  // already in the routine's hands when the drop begins.
  if (CameraControl* cc = camControl_script.get()) cc->setEnabled(false);
  if (pm) pm->setEnabled(false);
  if (in) {
    in->setEnabled(false);
    in->SetAgentState(false);
  }
  if (anim) {
    anim->setEnabled(false);
    // With its script off, the Animator would hold the last value it was given, so the walk
    // parameter is set to 0 here.
    if (tv::Animator* a = anim->Return_Animator()) a->setInt("walk", 0);
  }
  if (tv::AudioSource* s = ghostDropSound.get()) s->play();

  // About 50 fixed steps from a local height of 30 down to 0; at f = 0.5 the figure is at 15.
  for (float f = 0; f <= 1; f += 0.02f) {
    if (tv::GameObject* g = fallingTovika.get())
      g->transform().setLocalPosition(tv::math::lerp(tv::Vec3(0, 30, 0), tv::Vec3(0), f));
    co_await tv::wait::fixedStep();
  }

  if (tv::ParticleSystem* ps = fallingExplosionPS.get()) {
    ps->gameObject()->setActive(true);
    ps->play();
  }
  if (tv::GameObject* g = fallingTovika.get()) g->setActive(false);
  if (tv::GameObject* g = glowingTovika.get()) g->setActive(false);
  // This flag is what update() tests, so bossMood() begins here, while the set piece is still
  // running.
  if (LightShow* ls = light_script.get()) ls->robotDance = true;
  // The circle lines stay thin during the emergence and get their stored widths back at the
  // handover.
  for (tv::LineRenderer* lr : tv::live(lr_group)) lr->startWidth = lr->endWidth = 0.02f;
  tv::Camera* cam = camComp.get();
  if (CameraControl* cc = camControl_script.get()) {
    cc->bossBody_obj = bossObj;
    // Set while CameraControl is still disabled, so the boss setting is in place when it resumes;
    // the win sequence clears it again.
    cc->bossLevel = true;
  }
  if (cam) cam->nearClip = 0.01f;
  if (LightShow* ls = light_script.get()) ls->transform()->setLocalEulerAngles(tv::Vec3(58.2f, 135, -84.56f));
  if (tv::ParticleSystem* ps = particleSys.get()) {
    ps->gameObject()->setActive(true);
    ps->play();
  }
  // From now on every restart is at the arena's door and no checkpoint fires again.
  if (tv::GameObject* sys = e.findWithTag("CheckpointSys")) {
    tv::Transform& t = sys->transform();
    // Without children there is no last checkpoint, and the index below would be -1.
    if (t.childCount() > 0) {
      // Copied before the loop starts moving the checkpoints, so they all end up on this one
      // point.
      const tv::Vec3 last = t.child(t.childCount() - 1)->position();
      for (tv::Transform* c : t.children()) {
        c->setPosition(last);
        if (tv::BoxCollider* b = c->gameObject()->getComponent<tv::BoxCollider>()) b->setEnabled(false);
      }
    }
  }
  // bossMood() tints the camera's background only while this flag is Skybox.
  if (cam) cam->clearFlags = tv::CameraClearFlags::Skybox;
  // The wall goes up while the avatar is still frozen, so it is closed in before control returns.
  if (Boss_Level_Wall* w = boss_level_wall_script.get()) w->EnableDisableWall(true);
  if (tv::AudioSource* s = robotDance_audio_Start.get()) s->play();
  if (tv::GameObject* b = bossObj.get()) {
    b->setActive(true);
    b->transform().setLocalPosition(bossStartPos);
  }
  if (tv::GameObject* r = renderCamObj.get()) {
    r->transform().setParent(transform());
    if (tv::Camera* rc = r->getComponent<tv::Camera>()) {
      // The render camera writes into the same texture that the screen's material shows below, so
      // its view of the boss appears on that mesh.
      rc->targetTexture = renderTexture;
      rc->orthographic = false;
      rc->setEnabled(true);  // idle in the scene until it has a target
    }
  }
  if (tv::MeshRenderer* screen = renderScreen.get())
    if (tv::Material* m = screen->material()) m->mainTexture = renderTexture;
  if (tv::Light* l = mainLight.get()) {
    l->shadows = tv::LightShadows::Hard;
    l->shadowResolution = tv::ShadowResolution::Low;
  }
  // i is the progress of the emergence and rate its gain per fixed step. At 0.0025 it takes about
  // 320 steps to reach 0.8; after that rate falls by 1% a step, so the last fifth takes about 160
  // steps instead of 80 and the movement slows to its end.
  float i = 0, rate = 0.0025f;
  if (cam) cam->orthographic = false;
  if (camObj) {
    camObj->transform().setEulerAngles(tv::Vec3(5, 97, 0));
    camObj->transform().setPosition(tv::Vec3(1636.8f, 0.5f, -101));
  }
  if (tv::AudioSource* s = bossEmergeSound.get()) s->play();

  while (i <= 1) {
    if (tv::GameObject* c = cameraObj.get()) {
      c->transform().setEulerAngles(tv::Vec3(tv::math::lerp(5.0f, -21.4f, i), 97, 0));
      c->transform().setPosition(tv::Vec3(tv::math::lerp(1636.8f, 1631.8f, i), 0.5f, -101));
    }
    // The boss runs a tenth ahead of i: on the first pass it is already at a height of about -13.9
    // instead of -15.5.
    if (tv::GameObject* b = bossObj.get())
      b->transform().setLocalPosition(tv::math::lerp(bossStartPos, bossEndPos, i + 0.1f));
    i += rate;
    if (i > 0.8f && rate > 0.0003f) rate *= 0.99f;
    for (tv::GameObject* m : tv::live(monoliths)) {
      // The pillars come down from 75 to 5 while their own x and z are kept, so one formula serves
      // them all; at i = 0.5 they are at 40.
      tv::Vec3 p = m->transform().localPosition();
      m->transform().setLocalPosition(tv::Vec3(p.x, tv::math::lerp(75.0f, 5.0f, i), p.z));
    }
    co_await tv::wait::fixedStep();
  }

  if (cam) cam->orthographic = false;
  // With looping off the effect emits no new cycle and can thin out before it is scaled away
  // below.
  if (tv::ParticleSystem* ps = particleSys.get()) ps->looping = false;
  if (tv::GameObject* c = cameraObj.get()) c->transform().setEulerAngles(tv::Vec3(45, 45, 0));
  if (CameraControl* cc = camControl_script.get()) {
    // The offset is set before CameraControl is enabled, so its first update already uses it.
    cc->cameraOffset = tv::Vec3(-15, 20, -15);
    cc->setEnabled(true);
  }
  if (cam) cam->fieldOfView = 60;
  // The rise is finished, so the agent may take over the position; the spinning arms and the boss
  // script are enabled after it.
  if (tv::NavMeshAgent* a = bossAgent.get()) a->setEnabled(true);
  if (Boss_smallWheelSpin* w = bossSpinArm1.get()) w->setEnabled(true);
  if (Boss_smallWheelSpin* w = bossSpinArm2.get()) w->setEnabled(true);
  if (WheelyBoss_script* b = bossScript0.get()) b->setEnabled(true);
  if (CubeMover* p = player_script.get()) p->SetBossLevel();
  for (HackableMonolith* h : tv::live(hackableMonolithScripts)) h->setEnabled(true);
  if (tv::GameObject* g = e.findWithTag("GlassGroup")) g->setActive(false);
  if (tv::GameObject* sp = e.findWithTag("SceneParent"))
    if (SceneParent* s = sp->getComponent<SceneParent>()) s->StartDeactivateBeforeBoss();
  // Checking both sizes keeps k inside both lists, and a line that has since been destroyed is
  // skipped.
  for (size_t k = 0; k < lr_group.size() && k < lr_group_origWidths.size(); ++k)
    if (tv::LineRenderer* lr = lr_group[k].get()) lr->startWidth = lr->endWidth = lr_group_origWidths[k];
  if (Input_script* hub = camInput.get()) {
    // The agent is reset before the input script wakes, and agent control is allowed last, after
    // movement and animation are back.
    hub->ResetAgent();
    hub->setEnabled(true);
  }
  if (pm) pm->setEnabled(true);
  if (anim) anim->setEnabled(true);
  if (Input_script* hub = camInput.get()) hub->SetAgentState(true);
  // Set as soon as the player has control; the rest of the routine only clears away the effect
  // while the fight is already running.
  handedBack_ = true;

  // Shrinks the effect over about 100 fixed steps, then deactivates it.
  for (float f = 0; f <= 1; f += 0.01f) {
    if (tv::ParticleSystem* ps = particleSys.get())
      ps->transform()->setLocalScale(tv::math::lerp(tv::Vec3(1), tv::Vec3(0), f));
    co_await tv::wait::fixedStep();
  }
  if (tv::ParticleSystem* ps = particleSys.get()) ps->gameObject()->setActive(false);
  // The box has stayed enabled until now; the collided flag is what ignored further contacts in
  // the meantime.
  if (tv::BoxCollider* b = boxCol.get()) b->setEnabled(false);
  co_await tv::wait::nextFrame();
  finished_ = true;
}

void Boss_Starter_Trigger::update() {
  const LightShow* ls = light_script.get();
  // The flag lives in the LightShow and is read on each frame, so clearing it there would stop the
  // mood as well.
  if (ls && ls->robotDance) bossMood(engine().time().deltaTime());
}

void Boss_Starter_Trigger::bossMood(float dt) {
  tv::Engine& e = engine();
  const float t = static_cast<float>(e.time().time());
  // The light swings between 0.6 and 1.0; the factor on t is about 3.16 radians a second, so one
  // pulse lasts about 2 s.
  const float intensity = 0.8f + 0.2f * std::sin(t * 0.7894737f * 4);
  if (tv::Light* l = mainLight.get()) l->intensity = intensity;
  if (tv::GameObject* r = renderCamObj.get()) {
    // The render camera is put 2 units above the avatar and turned to the boss on each frame,
    // whatever its parent does.
    if (const tv::GameObject* p = player.get())
      r->transform().setPosition(p->transform().position() + tv::Vec3(0, 2, 0));
    if (const tv::GameObject* b = bossObj.get()) r->transform().lookAt(b->transform().position());
  }
  // The exposure gains 1 in 120 s, so from 0 it takes 360 s to reach its limit of 3. The glitch is
  // lifted to at least 2 at once and gains 1 in 40 s, so going from 2 to 10 takes 320 s.
  renderMatExposure = std::clamp(renderMatExposure + dt / 120, 0.0f, 3.0f);
  if (GlitchEffect* g = renderMat_glitchScript.get()) g->intensity = std::clamp(g->intensity + dt / 40, 2.0f, 10.0f);
  renderMatRotation += 10 * dt;
  // At 10 degrees a second a turn takes 36 s; restarting at 0 drops at most the last frame's
  // overshoot.
  if (renderMatRotation >= 360) renderMatRotation = 0;
  // The light's pulse is also the red of the sky. For the background it is scaled by exposure: at
  // full pulse, exposure 0 gives 0.3 and exposure 3 gives 1.3.
  const tv::Color tint(intensity, 0, 0, 1);
  if (tv::Material* m = renderMat.get()) {
    m->setColor("_Tint", tint);
    m->setFloat("_Exposure", renderMatExposure);
    m->setFloat("_Rotation", renderMatRotation);
  }
  // Our camera's sky is a gradient of its background colour: it takes the sky material's tint.
  if (tv::Camera* cam = camComp.get(); cam && cam->clearFlags == tv::CameraClearFlags::Skybox && renderMat)
    cam->backgroundColor = tv::Color(tint.r * (0.3f + renderMatExposure / 3), 0, 0, 1);
}
