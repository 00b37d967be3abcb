/*
 * Runs the boss through a fixed cycle on a single timer. update() advances the timer at a rate
 * that depends on the state, runs the chase or the leap for the current timer value, and past
 * timerThresh picks the next state and starts again from zero. fixedUpdate() turns the boss during
 * the laser state, then records timer, state, pose, first laser and sounds. InitiateRecall()
 * writes one recorded step back into the same fields, so the histories must share one length and
 * one index; ResetPastFrames() sizes them together and registers the boss with Input_script.
 */
#include "opposition/WheelyBoss_script.h"

#include <algorithm>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "effects/Camera_Shake_Method.h"
#include "engine/anim/IKSolver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "opposition/Boss_HandMovements.h"
#include "opposition/Boss_Laser.h"
#include "opposition/Boss_smallWheelSpin.h"

// start() sets spinSpeed and currentState again, so a value given to those two earlier does not
// last; timer and attackStateNum keep theirs.
TOVIKA_COMPONENT(WheelyBoss_script) {
  r.field("spinSpeed", &WheelyBoss_script::spinSpeed);
  r.field("currentState", &WheelyBoss_script::currentState);
  r.field("timer", &WheelyBoss_script::timer);
  r.field("attackStateNum", &WheelyBoss_script::attackStateNum);
  r.field("landingTarget_lrs", &WheelyBoss_script::landingTarget_lrs);
  r.field("particleSys", &WheelyBoss_script::particleSys);
  r.field("landingParticleSys", &WheelyBoss_script::landingParticleSys);
  r.field("punching_LR_group", &WheelyBoss_script::punching_LR_group);
  r.field("bossDrive", &WheelyBoss_script::bossDrive);
  r.field("bossFlyAndLand", &WheelyBoss_script::bossFlyAndLand);
  r.field("bossHands", &WheelyBoss_script::bossHands);
  r.field("bossLazerScan", &WheelyBoss_script::bossLazerScan);
  r.field("bossRedLazerBuild", &WheelyBoss_script::bossRedLazerBuild);
  r.field("bossRedLazerExit", &WheelyBoss_script::bossRedLazerExit);
}

using BossState = WheelyBoss_script::BossState;

void WheelyBoss_script::start() {
  tv::Engine& e = engine();
  // Home in world space: the leap ends by driving back here, and its timer waits for the boss to
  // be near this point.
  initPosition = transform()->position();
  spinSpeed = 0.3f;
  currentState = BossState::Idle;
  player = e.findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  agent = getComponent<tv::NavMeshAgent>();
  arm_ik_scripts.clear();
  for (tv::IKSolver* s : gameObject()->getComponentsInChildren<tv::IKSolver>(true)) arm_ik_scripts.push_back(s);
  hand_movements.clear();
  for (Boss_HandMovements* h : gameObject()->getComponentsInChildren<Boss_HandMovements>(true))
    hand_movements.push_back(h);
  boss_arm_spinScripts.clear();
  for (Boss_smallWheelSpin* w : gameObject()->getComponentsInChildren<Boss_smallWheelSpin>(true))
    boss_arm_spinScripts.push_back(w);
  boss_laser_scripts.clear();
  for (Boss_Laser* l : gameObject()->getComponentsInChildren<Boss_Laser>(true)) boss_laser_scripts.push_back(l);
  for (tv::ParticleSystem* ps : {particleSys.get(), landingParticleSys.get()})
    if (ps) {
      ps->gameObject()->setActive(true);
      ps->stop();
    }
  created_ = true;
  ResetPastFrames();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) cam_shake_script = cam->getComponent<Camera_Shake_Method>();
  // The order fixes which history belongs to which source: pastAsource[i] and
  // pastPlayingArrayArray[i] describe asources[i].
  asources = {bossDrive, bossFlyAndLand, bossHands, bossLazerScan, bossRedLazerBuild, bossRedLazerExit};
}

void WheelyBoss_script::ResetPastFrames() {
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) {
    camInput = cam->getComponent<Input_script>();
    // The shake's rest angle is the camera's at the fight's start; a refill after a death (the
    // camera may still be tilted) keeps it.
    if (!camAngleTaken_) {
      origCamAngle = cam->transform().eulerAngles();
      camAngleTaken_ = true;
    }
  }
  Input_script* in = camInput.get();
  // Each history below takes this one length, because a recall reads them all with the same frame
  // number.
  pastFrames = in ? in->GetPastFrames() : Input_script::kUnsizedPastFrames;
  if (in) in->boss_script = this;
  const tv::Vec3 here = transform()->position();
  pastTimers.reset(pastFrames, 0);
  pastAttackStateNums.reset(pastFrames, 0);
  pastBossStates.reset(pastFrames, BossState::Idle);
  // Filled with the present place, so a recall to a step not yet recorded leaves the boss here and
  // not at the world origin.
  pastPositions.reset(pastFrames, here);
  pastAngles.reset(pastFrames, tv::Vec3(0));
  laserTimer.reset(pastFrames, 0);
  pastLaserDistance.reset(pastFrames, 0);
  for (int i = 0; i < kSources; ++i) {
    pastAsource[i].reset(pastFrames, 0);
    pastPlayingArrayArray[i].reset(pastFrames, 0);
  }
}

// The first laser speaks for the whole set, in the sounds and in the history; without one the
// value is 0.
float WheelyBoss_script::laser0Timer() const {
  const Boss_Laser* l = boss_laser_scripts.empty() ? nullptr : boss_laser_scripts[0].get();
  return l ? l->laserOnTimer : 0;
}
float WheelyBoss_script::laser0Distance() const {
  const Boss_Laser* l = boss_laser_scripts.empty() ? nullptr : boss_laser_scripts[0].get();
  return l ? l->laserDistance : 0;
}

// With the default flag this can be called every frame: a clip that is still playing is left
// alone, and one that has ended starts over. Passing false restarts it in any case.
void WheelyBoss_script::playFromStart(tv::AudioSource* s, bool unlessPlaying) {
  if (!s || (unlessPlaying && s->isPlaying())) return;
  s->setTime(0);
  s->play();
}

void WheelyBoss_script::update() {
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  const float scale = e.time().timeScale();
  for (auto& ref : asources)
    if (tv::AudioSource* s = ref.get()) {
      if (scale == 0)
        s->pause();
      else
        s->unPause();
      // Pitch follows the time scale, so slowed game time also slows the boss's sounds.
      s->pitch = scale;
    }

  const bool alive = player_script && player_script->alive;
  const bool rewinding = recalling || (camInput && camInput->recalling);
  // Idle also gets the plain dt further down, so its timer runs six times as fast: 12.6316 / 6 is
  // about 2.1 s of standing, against 12.6 s for a laser or punching step.
  if (currentState == BossState::Idle) timer += 5 * dt;
  if (currentState == BossState::Jumping) {
    // From 10 on the timer moves only while the boss is within 2 units of home, and then at double
    // rate. The step therefore lasts as long as the drive back takes, plus about 1.3 s for the
    // remaining 2.63 units.
    Execute_JumpAttack(timer);
    if (timer < 10)
      timer += dt;
    else if (tv::math::distance(transform()->position(), initPosition) <= 2)
      timer += 2 * dt;
  } else {
    timer += dt;
    // The agent may steer only in a live punching chase; anywhere else it would fight the
    // positions set by the recall. The leap is left out of this branch because it switches the
    // agent itself.
    if (tv::NavMeshAgent* a = agent.get()) a->setEnabled(alive && currentState == BossState::Punching && !rewinding);
  }

  const bool punching = currentState == BossState::Punching;
  // Alpha of the punching lines: fades in over the first 0.4 units, holds at 0.4, and fades out
  // towards 12. Timer 0.2 and timer 11.8 both give 0.2; past 12 the clamp keeps it at 0.
  const float u = timer <= 6 ? timer : 12 - timer;
  const float a = std::clamp(u, 0.0f, 0.4f);
  for (tv::LineRenderer* lr : tv::live(punching_LR_group)) {
    lr->transform()->setLocalEulerAngles(tv::Vec3(0, punchingLRangle, 0));
    lr->setEnabled(punching);
    lr->startColor = lr->endColor = tv::Color(1, 0, 0, a);
  }
  if (punching && alive && !rewinding) {
    punchingLRangle += 100 * dt;
    Execute_PunchAttack();
  }

  // Arms, wheels and lasers freeze while the avatar is dead.
  for (tv::IKSolver* s : tv::live(arm_ik_scripts)) s->setEnabled(alive);
  for (Boss_HandMovements* h : tv::live(hand_movements)) h->setEnabled(alive);
  for (Boss_smallWheelSpin* w : tv::live(boss_arm_spinScripts)) w->setEnabled(alive);
  for (Boss_Laser* l : tv::live(boss_laser_scripts)) l->setEnabled(alive);

  // attackStateNum names the state to enter next, so it is read first and advanced after. From a
  // reset the boss stands in its initial Idle, then goes through 0 Idle, 1 Laser, 2 Idle, 3
  // Punching, 4 Jumping and back to 0.
  if (timer > timerThresh) {
    ChooseRandomState();
    timer = 0;
    attackStateNum = attackStateNum + 1 > 4 ? 0 : attackStateNum + 1;
  }

  if (currentState == BossState::Laser) {
    // The laser's own timer picks the sound: build-up from 0 to 2, exit from 2 to 4. The scan
    // sound runs beside them while the beam is longer than 100 and the timer is below 6.
    const float on = laser0Timer();
    if (on >= 0 && on < 2 && bossRedLazerBuild && !bossRedLazerBuild->isPlaying())
      playFromStart(bossRedLazerBuild.get());
    if (on >= 2 && on < 4 && bossRedLazerExit && !bossRedLazerExit->isPlaying()) playFromStart(bossRedLazerExit.get());
    if (laser0Distance() > 100 && on < 6) playFromStart(bossLazerScan.get());
  }
}

// Nothing is drawn at random here: the state follows from attackStateNum alone, which is why
// recording that number is enough to replay the order.
void WheelyBoss_script::ChooseRandomState() {
  switch (attackStateNum) {
    case 0:
      currentState = BossState::Idle;
      break;
    case 1:
      currentState = BossState::Laser;
      break;
    case 2:
      currentState = BossState::Idle;
      // The beam may still be out when the laser step ends, so the closing sound waits in a
      // routine while the boss already stands idle.
      startRoutine(laserOffSound());
      break;
    case 3:
      currentState = BossState::Punching;
      break;
    default:
      currentState = BossState::Jumping;
      break;
  }
}

tv::Routine WheelyBoss_script::laserOffSound() {
  while (laser0Distance() > 100) co_await tv::wait::nextFrame();
  // false restarts the clip even if it is still sounding from the laser step.
  playFromStart(bossRedLazerExit.get(), false);
}

// Two rounds of aim and charge: aim for 0 to 2 and 5 to 7, charge for 2 to 5 and 7 to 10. The
// destination is set only while aiming, so a charge runs to where the avatar last stood and can be
// dodged. After 10 nothing is changed, and the agent keeps its last speed and goal.
void WheelyBoss_script::Execute_PunchAttack() {
  tv::NavMeshAgent* a = agent.get();
  tv::GameObject* p = player.get();
  if (!a || !p) return;
  const float t = timer;
  const bool aim = (t > 0 && t < 2) || (t >= 5 && t < 7);
  const bool charge = (t >= 2 && t < 5) || (t >= 7 && t < 10);
  if (aim) {
    // Speed 0 holds the boss in place while the destination keeps following the avatar.
    a->speed = 0;
    if (a->isActiveAndEnabled()) a->setDestination(p->transform().position());
    if (t < 2) playFromStart(bossHands.get());
  } else if (charge) {
    a->speed = 10;
    playFromStart(bossDrive.get());
  }
}

// The leap by timer value: rise from 1 to 3, hover over the avatar until 6, hang still until 9,
// fall until 9.5, drive home after 10. Between 6 and 9 no branch runs, so the landing spot stays
// fixed and the avatar has time to leave it.
void WheelyBoss_script::Execute_JumpAttack(float t) {
  tv::GameObject* p = player.get();
  tv::NavMeshAgent* a = agent.get();
  tv::Transform& me = *transform();
  const tv::Vec3 avatar = p ? p->transform().position() : me.position();
  const tv::Vec3 hover(avatar.x, 40, avatar.z);
  if (t > 1 && t <= 3) {
    if (a) a->setEnabled(false);
    // The lerp starts from the current position each frame, so the rise speeds up: at t = 2 one
    // frame covers half of the remaining way, and at t = 3 the weight is 1 and the hover point is
    // reached.
    me.setPosition(tv::math::lerp(me.position(), hover, (t - 1) * 0.5f));
    for (tv::LineRenderer* lr : tv::live(landingTarget_lrs)) lr->startColor = lr->endColor = tv::Color(1, 1, 1, 0.5f);
    cameraShaken = false;
    if (tv::ParticleSystem* ps = particleSys.get()) ps->play();
    playFromStart(bossFlyAndLand.get());
  } else if (t > 3 && t <= 6) {
    me.setPosition(hover);
    landingPosition = tv::Vec3(avatar.x, 0.45f, avatar.z);
    // The landing mark goes from half-clear white to solid red as a warning; at t = 4.5 it is (1,
    // 0.5, 0.5, 0.75).
    const tv::Color c = tv::math::lerp(tv::Color(1, 1, 1, 0.5f), tv::Color(1, 0, 0, 1), (t - 3) / 3);
    for (tv::LineRenderer* lr : tv::live(landingTarget_lrs)) lr->startColor = lr->endColor = c;
    cameraShaken = false;
  } else if (t > 9 && t < 9.5f) {
    me.setPosition(tv::math::lerp(me.position(), landingPosition, (t - 9) * 2));
    if (tv::ParticleSystem* ps = particleSys.get()) ps->stop();
    // Cleared throughout the fall so that the first frame at 9.5 or later still enters the block
    // below and puts the boss exactly on landingPosition, although frames from 9.3 on have entered
    // it already.
    cameraShaken = false;
  }
  if (t >= 9.3f && !cameraShaken) {
    if (tv::ParticleSystem* ps = landingParticleSys.get()) ps->play();
    if (t >= 9.5f) me.setPosition(landingPosition);
    cameraShaken = true;
    if (!recalling)
      if (Camera_Shake_Method* shake = cam_shake_script.get()) shake->Shake_Camera_void(origCamAngle);
  }
  // update() holds the timer until this drive has brought the boss near initPosition.
  if (t > 10 && a) {
    a->setEnabled(true);
    a->speed = 10;
    a->setDestination(initPosition);
  }
}

void WheelyBoss_script::fixedUpdate() {
  const bool alive = player_script && player_script->alive;
  tv::Transform& me = *transform();
  if (currentState == BossState::Laser && alive) {
    // Over the last timer unit the turn slows to a stop: at 12.1316 the weight is 0.5 and the turn
    // 0.15 degrees a step, at 12.6316 it is 0.
    currentSpinSpeed = timer < 10.5f ? spinSpeed : tv::math::lerp(spinSpeed, 0.0f, 1 - (timerThresh - timer));
    const tv::Vec3 euler = me.eulerAngles();
    me.setEulerAngles(tv::Vec3(0, euler.y + currentSpinSpeed, 0));
  }
  // No recording during a recall, or the replayed steps would overwrite the history being read.
  if (recalling) return;
  if (boss_laser_scripts.empty() && !noLaserSaid_) {
    noLaserSaid_ = true;
    engine().log().warn("WheelyBoss_script on " + gameObject()->name + ": no Boss_Laser below it; recording zeros");
  }
  pastTimers.record(timer);
  pastAttackStateNums.record(attackStateNum);
  pastBossStates.record(currentState);
  pastPositions.record(me.position());
  pastAngles.record(me.eulerAngles());
  laserTimer.record(laser0Timer());
  pastLaserDistance.record(laser0Distance());
  for (int i = 0; i < kSources; ++i) {
    tv::AudioSource* s = asources[i].get();
    pastAsource[i].record(s ? s->time() : 0);
    pastPlayingArrayArray[i].record(s && s->isPlaying() ? 1 : 0);
  }
}

void WheelyBoss_script::InitiateRecall(int frameNum) {
  // An inactive boss, or one whose histories were never sized, has nothing to restore.
  if (!gameObject()->activeInHierarchy() || pastTimers.empty()) return;
  recalling = true;
  timer = pastTimers[frameNum];
  attackStateNum = pastAttackStateNums[frameNum];
  currentState = pastBossStates[frameNum];
  transform()->setPosition(pastPositions[frameNum]);
  transform()->setEulerAngles(pastAngles[frameNum]);
  for (int i = 0; i < kSources; ++i)
    if (tv::AudioSource* s = asources[i].get()) {
      // play() keeps a seek made before it; stop() rewinds, so the seek goes after it.
      if (pastPlayingArrayArray[i][frameNum]) {
        s->setTime(pastAsource[i][frameNum]);
        s->play();
      } else {
        s->stop();
        s->setTime(pastAsource[i][frameNum]);
      }
    }
  // Only the first laser was recorded, so its values go to all of them.
  for (Boss_Laser* l : tv::live(boss_laser_scripts)) {
    l->laserOnTimer = laserTimer[frameNum];
    l->laserDistance = pastLaserDistance[frameNum];
  }
}

// Puts the boss at its parent's origin, raised by 0.45, and back to the first step of the cycle.
// The move comes before the warp, which reads the new world position.
void WheelyBoss_script::ResetBoss() {
  transform()->setLocalPosition(tv::Vec3(0, 0.45f, 0));
  attackStateNum = 0;
  currentState = BossState::Idle;
  timer = 0;
  // The agent would otherwise pull the boss back to wherever its last drive stood.
  if (tv::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->warp(transform()->position());
}

void WheelyBoss_script::Set_Laser_Active_Status(bool truefalse_arg) {
  for (Boss_Laser* l : tv::live(boss_laser_scripts)) l->setEnabled(truefalse_arg);
}

// Contact kills in every state, not just during an attack.
void WheelyBoss_script::onCollisionEnter(const tv::Collision& c) {
  if (!c.gameObject || !c.gameObject->compareTag("Player")) return;
  if (CubeMover* pm = player_script.get()) pm->KiledByTurret();
}
