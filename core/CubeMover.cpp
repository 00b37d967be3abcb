/*
 * Walks the avatar to a target point with a navigation agent and takes it through sightings,
 * death, restart and the goal. On each living physics step the hub's raycastPoint is copied to
 * oldRay and becomes the agent's destination, so code that stops or moves the avatar has to write
 * raycastPoint too. alive chooses between aliveStep() and dyingStep(): whatever clears it starts
 * the death timer, whose end asks for a restart. Reset() then brings the avatar back at the saved
 * checkpoint, and start() uses the same path for the first spawn.
 */
#include "core/CubeMover.h"

#include <cmath>

#include "core/CameraControl.h"
#include "core/Checkpoint_Loader_system.h"
#include "core/EndGoal.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "core/Player_Animator.h"
#include "core/baby_tovika_animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(CubeMover) {
  r.field("walkSpeed", &CubeMover::walkSpeed);
  r.field("runSpeed", &CubeMover::runSpeed);
  r.field("hands_present", &CubeMover::hands_present);
  r.field("lineColor_normal", &CubeMover::lineColor_normal);
  r.field("lineColor_slow", &CubeMover::lineColor_slow);
  r.field("model", &CubeMover::model);
  r.field("materials", &CubeMover::materials);
  r.field("particleSys", &CubeMover::particleSys);
  r.field("Appear_asource", &CubeMover::Appear_asource);
  r.field("angelRing", &CubeMover::angelRing);
  r.field("blobShadowProjector_obj", &CubeMover::blobShadowProjector_obj);
}

float CubeMover::TargetYaw(const tv::Vec3& dir) {
  // A zero direction returns 0, a value that no real direction gives, since those end in (0, 360].
  if (dir.x == 0 && dir.z == 0) return 0;
  // Along +z the arctangent is 90 degrees, negated to -90 and then wrapped to 270; along -z the
  // result is 90.
  float yaw = -std::atan2(dir.z, dir.x) * tv::kRad2Deg;
  // Into (0, 360]: straight along +x is 360, not 0.
  while (yaw <= 0) yaw += 360;
  while (yaw > 360) yaw -= 360;
  return yaw;
}

void CubeMover::awake() {
  skill_script = getComponent<PlayerSkills>();
  if (angelRing) angelRing->setActive(false);
  agent = getComponent<tv::NavMeshAgent>();
  // The agent stays off until start() has made the avatar's own position the target.
  setAgentOn(false);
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
  // The first target is where the avatar stands, so it does not walk off before any input arrives.
  oldRay = transform()->position();
  if (input) input->raycastPoint = oldRay;
  setAgentOn(true);

  rbd = getComponent<tv::RigidBody>();
  col = getComponent<tv::CapsuleCollider>();
  player_anim = gameObject()->getComponentInChildren<Player_Animator>(true);
  baby_tovika_anim = gameObject()->getComponentInChildren<baby_tovika_animation>(true);
  // A missing material gives an empty list, which applyMaterials() ignores, so the renderer keeps
  // what it has.
  auto slot = [this](size_t i) {
    return i < materials.size() ? std::vector<std::shared_ptr<tv::Material>>{materials[i]}
                                : std::vector<std::shared_ptr<tv::Material>>{};
  };
  if (materials.size() < 3 && !materials.empty())
    e.log().warn("CubeMover: expected three materials (covered, normal, electrocuted)");
  coveredMats = slot(0);
  normalMats = slot(1);
  electroMats = slot(2);
  if (model) smr = model->getComponentInChildren<tv::Renderer>(true);
  applyMaterials(coveredMats);

  // The pace is the avatar's own, whatever the scene says.
  runSpeed = 4.75f;
  runAccel = 250;
  walkSpeed = 3.5f;
  walkAccel = 250;
  if (agent) agent->angularSpeed = 250;

  UICanvas = e.findWithTag("UI");
  if (UICanvas) UICanvas_script = UICanvas->getComponent<UI_script>();
  offscreenEndCubeObj = e.findWithTag("OffscreenEnd");

  cornerLines = getComponent<tv::LineRenderer>();
  if (cornerLines) {
    cornerLines->setWidth(0.05f, 0.05f);
    cornerLines->setColors(lineColor_normal, lineColor_normal);
    cornerLines->setPositionCount(0);
  }
  // Takes just the first trail found; the break leaves any others as they are.
  for (tv::TrailRenderer* trail : gameObject()->getComponentsInChildren<tv::TrailRenderer>(true)) {
    trailRenderer_comp = trail;
    trail->setEnabled(false);
    break;
  }

  UpdateEnemiesList();
  if (particleSys) particleSys->stop();
  // Needs the hub, body, camera and animator found above, as it places the avatar and resets them
  // together.
  Reset();
  Enable_BlobShadow(false);
}

void CubeMover::setAgentOn(bool on) {
  if (tv::NavMeshAgent* a = agent.get()) a->setEnabled(on);
}

void CubeMover::applyMaterials(const std::vector<std::shared_ptr<tv::Material>>& list) {
  if (smr && !list.empty()) smr->setMaterials(list);
}

void CubeMover::showPathLine() {
  tv::LineRenderer* line = cornerLines.get();
  if (!line) return;
  // The path is drawn only under tap control.
  const bool tapControl = input && input->mouseMode && !input->mobileJoystick;
  line->setEnabled(tapControl);
  if (!tapControl) return;
  pathCorners.clear();
  if (tv::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) pathCorners = a->path().corners;
  // The ends are replaced by the avatar's position, lowered by 0.3, and by the requested point, so
  // the line joins those two even where the agent's path ends elsewhere. With fewer than two
  // corners there are no separate ends to replace.
  if (pathCorners.size() > 1) {
    pathCorners.front() = transform()->position() - tv::Vec3(0, 0.3f, 0);
    pathCorners.back() = oldRay;
  }
  line->setPositions(pathCorners);
  // Strictly between 0 and 1 is slow motion; fully stopped time keeps the normal colour.
  const float scale = engine().time().timeScale();
  const tv::Color c = (scale > 0 && scale < 1) ? lineColor_slow : lineColor_normal;
  line->setColors(c, c);
}

void CubeMover::update() {
  showPathLine();
  // Dividing by the scale undoes it: at 0.25 a frame of 0.004 s counts as 0.016 s. The test for a
  // scale above 0 also keeps the division from being by zero.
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

// detected outlasts the sighting itself and drops only after more than kDetectedSteps steps
// without one. The expiry is tested first, so a robot that sees the avatar in this very step turns
// it on again.
void CubeMover::pollSight() {
  detectedFrameCount += 1;
  if (detectedFrameCount > kDetectedSteps) detected = false;

  enemySc* seer = nullptr;
  for (enemySc* robot : tv::live(enemy_scripts)) {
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
  // Hands in the scene keep the avatar detected on every step, but with no seer they add nothing
  // to timesEvaded.
  if (hands_present) {
    detectedFrameCount = 0;
    detected = true;
  }
  // One evasion per episode, and only for a real sighting (not the decoy, not the hands).
  if (seer && !seer->seeingDummy && !evasionCounted) {
    // aliveStep() clears this once the avatar walks undetected, so a long chase adds one however
    // many robots join it.
    evasionCounted = true;
    timesEvaded += 1;
  }
}

void CubeMover::aliveStep(float dt) {
  if (input) oldRay = input->raycastPoint;
  pollSight();

  tv::NavMeshAgent* a = agent.get();
  const bool gettingUp = baby_tovika_anim && baby_tovika_anim->return_gettingUpBool();
  // Only x and z of the target count, as the height is the avatar's own. While shocked or getting
  // up, the agent keeps its earlier destination.
  if (a && a->isActiveAndEnabled() && !shocked && !gettingUp)
    a->setDestination(tv::Vec3(oldRay.x, transform()->position().y, oldRay.z));
  if (!a) return;

  // The yaw is eased by hand below, and the agent would turn the avatar against it.
  a->updateRotation = false;
  const tv::Vec3 v = a->velocity();
  movementDir = tv::math::normalizeSafe(tv::Vec3(v.x, 0, v.z));
  dist = tv::math::distance(transform()->position(), a->destination());
  const float speedNow = tv::math::magnitude(v);
  // Within kArriveDistance the yaw, pace and trail are left alone; the idle test at the end still
  // applies.
  if (dist > kArriveDistance) {
    if (speedNow > 0) {
      // Closes 5 * dt of the remaining angle per step, which is a tenth at a step of 0.02 s.
      const float yaw = tv::math::lerpAngle(transform()->eulerAngles().y, TargetYaw(movementDir), 5 * dt);
      transform()->setEulerAngles(tv::Vec3(0, yaw, 0));
    }
    tv::TrailRenderer* trail = trailRenderer_comp.get();
    if ((input && input->inputScript_detected) || atBossLevel) {
      a->speed = runSpeed * controllerMag;
      a->acceleration = runAccel;
      if (player_anim) player_anim->WalkAnim(a->speed);
      if (trail) trail->time = 3;
    } else {
      a->speed = walkSpeed * controllerMag;
      a->acceleration = walkAccel;
      if (player_anim) player_anim->CrouchingAnim(a->speed);
      // A new episode may be counted, but not while this one still holds: the step that sees the
      // avatar first walks, as the hub learns of the sighting only in the frame after.
      if (!detected) evasionCounted = false;
      if (trail && trail->time > 0) trail->time -= 1.5f * engine().time().unscaledDeltaTime();
    }
  }
  if (speedNow == 0 && player_anim) player_anim->CrouchingIdleAnim();
}

bool CubeMover::AgentMoving() const {
  tv::NavMeshAgent* a = agent.get();
  return a && a->isActiveAndEnabled() && tv::math::sqrMagnitude(a->velocity()) > 0;
}

// Repeats on every physics step while the avatar is dead, so the calls here must stand repetition.
// deathTimer adds up the steps and is set back to 0 only in Reset().
void CubeMover::dyingStep(float dt) {
  // Ends any slow motion, so the death delay passes at normal speed.
  engine().time().setTimeScale(1);
  SetNormalMaterial();
  if (camControl) camControl->DeathCamAngle();
  if (player_anim) player_anim->Death();
  setAgentOn(false);
  deathTimer += dt;
  if (deathTimer > kDeathDelay) {
    if (input)
      input->RestartLevel();
    else
      Reset();  // without the hub, at least come back to life
  }
}

// Clearing alive is enough: the next fixedUpdate() takes the dying branch.
void CubeMover::KiledByTurret() { alive = false; }

void CubeMover::Die_Flying(tv::Vec3 enemyPos) {
  alive = false;
  const tv::Vec3 d = tv::math::normalizeSafe(transform()->position() - enemyPos);
  // The collider and the agent are switched off before the push, so neither holds the body back.
  if (col) col->setEnabled(false);
  setAgentOn(false);
  if (tv::RigidBody* body = rbd.get()) {
    // The sideways push follows the direction away from the enemy, while the lift is fixed: an
    // enemy level with the avatar on its -x side gives (5000, 4000, 0).
    body->addForce(tv::Vec3(5000 * d.x, 4000, 5000 * d.z));
    body->drag = 0;
    body->angularDrag = 0;
    body->addRelativeTorque(tv::Vec3(10, 50, 30));
  }
  // The camera tumbles with the avatar until the restart.
  if (mainCam) mainCam->transform().setParent(transform());
}

// Meant to be called once per physics step for as long as the shock lasts. elecTimer shows the
// covered material below 0.1 s and the electrocuted one until it passes 0.2 s, then starts over.
// The two setters also switch shocked, so aliveStep() takes move targets only in the covered half
// of the flicker.
void CubeMover::Electrocute() {
  if (tv::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->setDestination(transform()->position());
  elecTimer += engine().time().fixedDeltaTime();
  if (elecTimer < 0.1f)
    SetCoveredMaterial();
  else
    SetElectocutedMaterial();
  if (elecTimer > 0.2f) elecTimer = 0;
}

void CubeMover::SetCoveredMaterial() {
  applyMaterials(coveredMats);
  shocked = false;
}

void CubeMover::SetElectocutedMaterial() {
  applyMaterials(electroMats);
  shocked = true;
}

void CubeMover::SetNormalMaterial() { applyMaterials(normalMats); }

// Revives the avatar at the saved checkpoint. The order matters: agent off, position, targets,
// agent on, and then the particles and the camera, which both read the new position.
void CubeMover::Reset() {
  deathTimer = 0;
  // Undoes the parenting from Die_Flying(), so the camera no longer turns with the avatar.
  if (mainCam) mainCam->transform().setParent(transform()->parent());
  detected = false;
  alive = true;
  detectedFrameCount = 0;
  SetCoveredMaterial();
  // A revived avatar must take move targets at once, whatever the wire left behind.
  shocked = false;
  elecTimer = 0;
  if (player_anim) player_anim->Reborn();

  // The agent is off while the avatar is placed, so it cannot undo the placement.
  setAgentOn(false);
  if (Appear_asource) Appear_asource->play();
  if (tv::GameObject* cps = engine().findWithTag("CheckpointSys")) {
    if (auto* loader = cps->getComponent<Checkpoint_Loader_system>())
      transform()->setPosition(loader->GetChosenLoadPoint());
  }
  // Both targets move to the new place before the agent is on again; a target left from before the
  // death would send the avatar walking back to it.
  if (input) input->raycastPoint = transform()->position();
  oldRay = transform()->position();
  col = getComponent<tv::CapsuleCollider>();
  if (col) col->setEnabled(true);
  // Removes the speed left by the push in Die_Flying(), which would carry the avatar off its
  // checkpoint.
  if (rbd) rbd->setVelocity(tv::Vec3(0));
  setAgentOn(true);

  UpdateEnemiesList();
  if (tv::ParticleSystem* ps = particleSys.get()) {
    ps->transform()->setPosition(transform()->position());
    // Cleared after the move and before playing, so no particle of an earlier burst remains.
    ps->clear();
    ps->play();
  }
  // Jumps the camera straight to its offset, so it does not glide across the level from the place
  // of death.
  if (camControl) camControl->CameraPosReset();
}

// Both lists are rebuilt from the tag, so robots that have come or gone since the last call are
// accounted for. Checkpoint_script calls this when the avatar leaves a checkpoint.
void CubeMover::UpdateEnemiesList() {
  enemies.clear();
  enemy_scripts.clear();
  for (tv::GameObject* go : engine().findAllWithTag("Enemy")) enemies.emplace_back(go);
  for (enemySc* robot : engine().componentsWithTag<enemySc>("Enemy")) enemy_scripts.emplace_back(robot);
}

// Names are compared in lower case, so "LongPlane" is left out just as "longplane" is.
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
    // A hacked robot can be touched without dying, and so can a tagged object that has no enemySc.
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

// Runs while the contact lasts. On two planes at once the one reported last wins, and with no
// contact the last plane is kept.
void CubeMover::onCollisionStay(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Plane")) currentFloor = c.gameObject;
}

void CubeMover::reachGoal(tv::GameObject* goal) {
  auto* end = goal->getComponent<EndGoal>();
  // A goal without an EndGoal component counts as locked.
  if (!end || !end->unlocked) {
    // A locked goal only stops the avatar.
    if (input) input->raycastPoint = transform()->position();
    oldRay = transform()->position();
    return;
  }
  tv::Engine& e = engine();
  // With its collider off the goal no longer blocks the avatar, which still has to walk off
  // screen.
  if (auto* box = goal->getComponent<tv::BoxCollider>()) box->setEnabled(false);
  end->PlayerWins();
  // Also stops the level clock in update().
  if (input) input->levelEnded = true;
  e.time().setTimeScale(1);
  // The opposition stops where it stands.
  for (tv::GameObject* robot : e.findAllWithTag("Enemy")) {
    if (auto* ra = robot->getComponent<tv::NavMeshAgent>()) ra->setEnabled(false);
    if (auto* rb = robot->getComponent<tv::RigidBody>()) rb->constraints = tv::RigidbodyConstraints::FreezeAll;
    if (auto* rs = robot->getComponent<enemySc>()) rs->setEnabled(false);
  }
  for (turret_collision* tc : e.componentsWithTag<turret_collision>("Turret")) tc->setEnabled(false);
  for (drone_enemy* de : e.componentsWithTag<drone_enemy>("Drone")) de->setEnabled(false);
  // Both colours turn transparent because showPathLine() applies one of them every frame and would
  // draw the path again.
  lineColor_normal = lineColor_slow = tv::Color(1, 1, 1, 0);
  if (cornerLines) cornerLines->setColors(lineColor_normal, lineColor_normal);
  if (input) {
    if (input->targetGraphicObj) input->targetGraphicObj->setActive(false);
    // Keeps new input from replacing the walk-off target set below.
    input->setEnabled(false);
  }
  // The rig stops following, so the avatar can leave the picture.
  if (camControl) camControl->setEnabled(false);
  // The avatar walks off screen.
  const tv::Vec3 off = offscreenEndCubeObj ? offscreenEndCubeObj->transform().position() : transform()->position();
  if (tv::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->setDestination(off);
  // aliveStep() still runs and sends the agent to raycastPoint, so the destination set above would
  // last only until the next step without this.
  if (input) input->raycastPoint = off;
  oldRay = off;
  if (UICanvas_script) UICanvas_script->EndLevel();
}
