#include "core/CubeMover.h"

#include <cmath>

#include "core/CameraControl.h"
#include "core/Checkpoint_Loader_system.h"
#include "core/EndGoal.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "core/Player_Animator.h"
#include "core/baby_tovika_animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(CubeMover) {
  r.field("walkSpeed", &CubeMover::walkSpeed);
  r.field("runSpeed", &CubeMover::runSpeed);
  r.field("hands_present", &CubeMover::hands_present);
  r.field("lineColor_normal", &CubeMover::lineColor_normal);
  r.field("lineColor_slow", &CubeMover::lineColor_slow);
  r.field("model", &CubeMover::model);
  r.field("angelRing", &CubeMover::angelRing);
  r.field("blobShadowProjector_obj", &CubeMover::blobShadowProjector_obj);
}

float CubeMover::TargetYaw(const tv::Vec3& dir) {
  if (dir.x == 0 && dir.z == 0) return 0;
  float yaw = -std::atan2(dir.z, dir.x) * tv::kRad2Deg;
  // Into (0, 360]: straight along +x is 360, not 0.
  while (yaw <= 0) yaw += 360;
  while (yaw > 360) yaw -= 360;
  return yaw;
}

void CubeMover::awake() {
  skill_script = getComponent<PlayerSkills>();
  if (angelRing) angelRing->setActive(false);
  hands_present = hands_present || engine().findWithTag("Hand") != nullptr;
  SetFloors();
}

void CubeMover::start() {
  tv::Engine& e = engine();
  mainCam = e.findWithTag("MainCamera");
  if (mainCam) {
    input = mainCam->getComponent<Input_script>();
    camControl = mainCam->getComponent<CameraControl>();
  } else {
    e.log().warn("CubeMover: no object tagged MainCamera; the avatar takes no input");
  }
  oldRay = transform()->position();
  if (input) input->raycastPoint = oldRay;

  player_anim = gameObject()->getComponentInChildren<Player_Animator>(true);
  baby_tovika_anim = gameObject()->getComponentInChildren<baby_tovika_animation>(true);

  // The pace is the avatar's own, whatever the scene says.
  runSpeed = 4.75f;
  runAccel = 250;
  walkSpeed = 3.5f;
  walkAccel = 250;

  UICanvas = e.findWithTag("UI");
  if (UICanvas) UICanvas_script = UICanvas->getComponent<UI_script>();
  offscreenEndCubeObj = e.findWithTag("OffscreenEnd");

  UpdateEnemiesList();
  Reset();
  Enable_BlobShadow(false);
}

void CubeMover::update() {
  const tv::Time& t = engine().time();
  // The level clock runs at real speed through slow motion and stops while time is stopped.
  if (alive && input && !input->levelEnded && t.timeScale() > 0) playerTimer += t.deltaTime() / t.timeScale();
}

void CubeMover::fixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  if (alive)
    aliveStep(dt);
  else
    dyingStep(dt);
}

void CubeMover::pollSight() {
  detectedFrameCount += 1;
  if (detectedFrameCount > kDetectedSteps) detected = false;

  enemySc* seer = nullptr;
  for (enemySc* robot : tv::alive(enemy_scripts)) {
    Enemy_lines_parent* sight = robot->lines_parent.get();
    if (sight && sight->playerDetected) {
      seer = robot;
      break;
    }
  }
  if (seer) {
    detectedFrameCount = 0;
    detected = true;
  }
  if (hands_present) {
    detectedFrameCount = 0;
    detected = true;
  }
  // One evasion per episode, and only for a real sighting (not the decoy, not the hands).
  if (seer && !seer->seeingDummy && !evasionCounted) {
    evasionCounted = true;
    timesEvaded += 1;
  }
}

void CubeMover::aliveStep(float dt) {
  if (input) oldRay = input->raycastPoint;
  pollSight();
  (void)dt;
}

void CubeMover::dyingStep(float dt) {
  engine().time().setTimeScale(1);
  SetNormalMaterial();
  if (camControl) camControl->DeathCamAngle();
  if (player_anim) player_anim->Death();
  deathTimer += dt;
  if (deathTimer > kDeathDelay) {
    if (input)
      input->RestartLevel();
    else
      Reset();  // without the hub, at least come back to life
  }
}

void CubeMover::KiledByTurret() { alive = false; }

void CubeMover::Die_Flying(tv::Vec3 enemyPos) {
  alive = false;
  (void)enemyPos;
  // The camera tumbles with the avatar until the restart.
  if (mainCam) mainCam->transform().setParent(transform());
}

void CubeMover::Electrocute() {
  elecTimer += engine().time().fixedDeltaTime();
  if (elecTimer < 0.1f)
    SetCoveredMaterial();
  else
    SetElectocutedMaterial();
  if (elecTimer > 0.2f) elecTimer = 0;
}

void CubeMover::SetCoveredMaterial() { shocked = false; }

void CubeMover::SetElectocutedMaterial() { shocked = true; }

void CubeMover::SetNormalMaterial() {}

void CubeMover::Reset() {
  deathTimer = 0;
  if (mainCam) mainCam->transform().setParent(transform()->parent());
  detected = false;
  alive = true;
  detectedFrameCount = 0;
  SetCoveredMaterial();
  // A revived avatar must take move targets at once, whatever the wire left behind.
  shocked = false;
  elecTimer = 0;
  if (player_anim) player_anim->Reborn();

  if (tv::GameObject* cps = engine().findWithTag("CheckpointSys")) {
    if (auto* loader = cps->getComponent<Checkpoint_Loader_system>())
      transform()->setPosition(loader->GetChosenLoadPoint());
  }
  if (input) input->raycastPoint = transform()->position();
  oldRay = transform()->position();

  UpdateEnemiesList();
  if (camControl) camControl->CameraPosReset();
}

void CubeMover::UpdateEnemiesList() {
  enemies.clear();
  enemy_scripts.clear();
  for (tv::GameObject* go : engine().findAllWithTag("Enemy")) {
    enemies.emplace_back(go);
    if (auto* robot = go->getComponent<enemySc>()) enemy_scripts.emplace_back(robot);
  }
}

void CubeMover::SetFloors() {
  SquareFloorPlanes.clear();
  for (tv::GameObject* go : engine().findAllWithTag("Plane"))
    if (!tv::format::contains(tv::format::toLower(go->name), "long")) SquareFloorPlanes.emplace_back(go);
}

void CubeMover::Enable_BlobShadow(bool on) {
  if (blobShadowProjector_obj) blobShadowProjector_obj->setActive(on);
}

void CubeMover::PlayIdleAnim() {
  if (player_anim) player_anim->Reborn();
}

void CubeMover::onCollisionEnter(const tv::Collision& c) {
  tv::GameObject* other = c.gameObject;
  if (!other) return;
  if (other->compareTag("Enemy")) {
    auto* robot = other->getComponent<enemySc>();
    if (robot && !robot->hacked) {
      robot->killPlayer();
      alive = false;
    }
  } else if (other->compareTag("ZombieTovika")) {
    alive = false;
  } else if (other->compareTag("End")) {
    reachGoal(other);
  }
}

void CubeMover::onCollisionStay(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Plane")) currentFloor = c.gameObject;
}

void CubeMover::reachGoal(tv::GameObject* goal) {
  auto* end = goal->getComponent<EndGoal>();
  if (!end || !end->unlocked) {
    // A locked goal only stops the avatar.
    if (input) input->raycastPoint = transform()->position();
    oldRay = transform()->position();
    return;
  }
  end->PlayerWins();
  if (input) input->levelEnded = true;
  engine().time().setTimeScale(1);
  if (UICanvas_script) UICanvas_script->EndLevel();
}
