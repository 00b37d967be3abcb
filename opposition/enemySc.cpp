/*
 * Drives a ground robot through patrol, chase, being hacked, catching the avatar, restart and
 * rewind. Each frame update() runs hackStep() first, which settles whether the robot is hacked,
 * and then picks patrolStep() or chaseStep() by the sign of detectionTimer, which a sighting
 * refills; while playerCaught is set, catchPose() takes over. Mates of the same group read each
 * other's moveTargetNum to spread out, and a hacked robot sends one of them over through
 * helpHackedObject. fixedUpdate() records one entry per step in seven histories, which
 * InitiateRecall() reads back until ExitRecall() hands the robot to its agent again. Reset()
 * starts a short routine, and onEnable() finishes that restart if the routine was cut off.
 */
#include "opposition/enemySc.h"

#include <algorithm>
#include <cmath>

#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "hacking/hackButton.h"
#include "opposition/Enemy_Collider.h"
#include "opposition/Enemy_lines_parent.h"

TOVIKA_COMPONENT(enemySc) {
  r.field("robotBody", &enemySc::robotBody);
  r.field("spotlight", &enemySc::spotlight);
  r.field("collider", &enemySc::collider);
  r.field("armL", &enemySc::armL);
  r.field("armR", &enemySc::armR);
  r.field("armLJoint2", &enemySc::armLJoint2);
  r.field("armLJoint3", &enemySc::armLJoint3);
  r.field("armRJoint2", &enemySc::armRJoint2);
  r.field("armRJoint3", &enemySc::armRJoint3);
  r.field("chase_audio", &enemySc::chase_audio);
  r.field("engage_audio", &enemySc::engage_audio);
  r.field("speech_audio", &enemySc::speech_audio);
  r.field("hacking_audio", &enemySc::hacking_audio);
  r.field("hacked_audio", &enemySc::hacked_audio);
  r.field("tentacle_audio", &enemySc::tentacle_audio);
  r.field("speechClips", &enemySc::speechClips);
  r.field("hackCircle_sprite", &enemySc::hackCircle_sprite);
  r.field("targetStayTimeAmount", &enemySc::targetStayTimeAmount);
  r.field("detectionSpinTimeAmount", &enemySc::detectionSpinTimeAmount);
  r.field("hackTimerThreshold", &enemySc::hackTimerThreshold);
  r.field("lines_parent", &enemySc::lines_parent);
  r.field("seeingDummy", &enemySc::seeingDummy);
  r.field("hacked", &enemySc::hacked);
}

namespace {

const tv::Color kRingWhite{1, 1, 1, 0.7f};
const tv::Color kRingRed{1, 0, 0, 0.7f};
const tv::Color kLightWhite{1, 1, 1, 1};
const tv::Color kLightRed{1, 0, 0, 1};
// Inside this share of the hack range the rings turn red: the avatar is about to be caught.
constexpr float kRingDangerShare = 0.66f;

// Drops the height, so distances and angles built on it are measured on the floor.
tv::Vec3 flat(const tv::Vec3& v) { return tv::Vec3(v.x, 0, v.z); }

// The round "dot" of the target indicator and the hack disc: the texture resource when the game
// ships one, else a soft white disc made once per engine.
std::shared_ptr<tv::Sprite> dotSprite(tv::Engine& e) {
  tv::Resources& res = e.resources();
  return res.cached<tv::Sprite>("robot/dot", [&res](const std::string&) -> std::shared_ptr<tv::Sprite> {
    if (!res.resolve("dot", {".png", ".jpg"}).empty()) return tv::Sprite::load(res, "dot");
    if (!res.resolve("textures/dot", {".png", ".jpg"}).empty()) return tv::Sprite::load(res, "textures/dot");
    constexpr int n = 64;
    auto t = std::make_shared<tv::Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to -1..1 across the picture: x = 0 gives about -0.984 and x = 63
        // about 0.984, so the disc is centred.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Solid white up to r = 11/12, then a soft edge that reaches 0 at r = 1. The corners, with
        // r near 1.39, come out negative and are clamped to clear.
        t->setPixel(x, y, tv::Color(1, 1, 1, tv::math::clamp01((1 - r) * 12)));
      }
    t->name = "dot";
    t->apply();
    auto s = tv::Sprite::whole(t);
    s->name = "dot";
    return s;
  });
}

// The cone trigger's pose for a state. Written only when it changes: every frame would mark the
// trigger moved for the physics sync, and the robot keeps one state for many frames.
void conePose(tv::Transform& t, const tv::Vec3& position, const tv::Vec3& scale) {
  static const tv::Vec3 kEuler(0, 270, 90);
  static const tv::Quat kRotation = tv::math::euler(kEuler);
  if (t.localRotation() != kRotation) t.setLocalEulerAngles(kEuler);
  if (t.localPosition() != position) t.setLocalPosition(position);
  if (t.localScale() != scale) t.setLocalScale(scale);
}

// Null for a missing object or an index out of range. Callers pick parts by position (children 1
// and 2 of the holder, 2 of the robot, 14 of the body), so the order of children in the scene
// matters.
tv::GameObject* childAt(tv::GameObject* go, int i) {
  if (!go || i < 0 || i >= go->transform().childCount()) return nullptr;
  tv::Transform* c = go->transform().child(i);
  return c ? c->gameObject() : nullptr;
}

// Serves as the key of a group: robots with the same grandparent are mates. Null when the object
// has fewer than two levels above it.
tv::GameObject* grandparentOf(tv::GameObject* go) {
  tv::Transform* p = go ? go->transform().parent() : nullptr;
  tv::Transform* gp = p ? p->parent() : nullptr;
  return gp ? gp->gameObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void enemySc::awake() {
  hackSetup();
  findReferences();
  agent = getComponent<tv::NavMeshAgent>();
  if (tv::NavMeshAgent* a = agent.get()) a->obstacleAvoidanceType = tv::ObstacleAvoidanceType::High;
  // Needs the agent fetched above, because it switches that agent off while it moves the robot to
  // a spawn point.
  SetSpawnAndPatrolPoints();
  buildGroup();
  // The sight is known from creation on, so others may read it before the first frame.
  if (!lines_parent) lines_parent = gameObject()->getComponentInChildren<Enemy_lines_parent>(true);
  if (Enemy_lines_parent* sight = lines_parent.get()) lines_parent_obj = sight->gameObject();
  enemy_script_hackRescue.reset();
  notifiedNearBot = gameObject();
  // Has to be set before start(), which scales the chase and patrol speeds by it. hackStep() also
  // asks for it before it involves a mate.
  hardMode = true;
}

// Looks up only what is still empty, so it can be called repeatedly and fills in objects that were
// not there the time before. hackSetup(), start() and ResetPastFrames() call it.
void enemySc::findReferences() {
  tv::Engine& e = engine();
  if (!camInputScript)
    if (tv::GameObject* cam = e.findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  if (!player) player = e.findWithTag("Player");
  if (!skill_script)
    if (tv::GameObject* p = player.get()) skill_script = p->getComponent<PlayerSkills>();
  if (!hackButton_script)
    if (tv::GameObject* hb = e.findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
}

void enemySc::hackSetup() {
  findReferences();
  lr = getComponent<tv::LineRenderer>();
  hackLines_obj = childAt(gameObject(), 2);
  if (tv::GameObject* h = hackLines_obj.get()) h->setActive(true);
  if (tv::LineRenderer* outer = lr.get()) {
    // The inner ring gets a child object with a line of its own, because the two rings differ in
    // size and the inner one is switched on and off separately. It shares the outer ring's
    // materials.
    tv::GameObject* innerObj = engine().createObject("hackRingInner", transform());
    innerObj->layer = gameObject()->layer;
    innerObj->transform().setLocalPosition(tv::Vec3(0));
    tv::LineRenderer* inner = innerObj->addComponent<tv::LineRenderer>();
    inner->materials = outer->materials;
    colliderLR = inner;
    ringShapesWritten_ = false;
    for (tv::LineRenderer* ring : {outer, inner}) {
      ring->setWidth(0.025f, 0.025f);
      ring->setPositionCount(circleVertexCount);
      ring->setColors(kRingWhite, kRingWhite);
      ring->useWorldSpace = true;
      ring->castShadows = false;
      ring->setEnabled(true);
    }
  }
  if (tv::GameObject* disc = hackCircle_sprite.get()) {
    hackCircle_sprite_comp = disc->getComponent<tv::SpriteRenderer>();
    if (tv::SpriteRenderer* sr = hackCircle_sprite_comp.get()) {
      sr->color = hackCircle_hackingColour;
      if (!sr->sprite) sr->sprite = dotSprite(engine());
    }
  }
  // The angle between neighbouring ring points. The divisor is half the count less one, so the
  // line closes early and runs on over itself: 20 points would give 2 * pi / 9, or 40 degrees, and
  // point 9 lands on point 0 again. The halving is in whole numbers, so counts of 2 or 3 would
  // make the divisor zero.
  hackAngleIncrement = 2 * tv::kPi / static_cast<float>(circleVertexCount / 2 - 1);
}

// Called from awake() and again from Reset(). It gathers the patrol points, picks a first one and
// puts the robot on a spawn point, with the agent off from start to end so that it does not lead
// the robot while the position is written directly.
void enemySc::SetSpawnAndPatrolPoints() {
  tv::Engine& e = engine();
  tv::NavMeshAgent* a = agent.get();
  if (a) a->setEnabled(false);

  tv::GameObject* holder = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  tv::GameObject* spawn1 = childAt(holder, 1);
  tv::GameObject* spawn2 = childAt(holder, 2);
  // A terminal's call moves the patrol point nearest it to where the avatar stood, and that may
  // be a spawn point: a restart puts the spawn points back where the section laid them, so no
  // robot re-forms on the spot the avatar was caught at.
  tv::GameObject* spawns[2] = {spawn1, spawn2};
  for (int i = 0; i < 2; ++i) {
    if (!spawns[i]) continue;
    if (!spawnsLaidOut_)
      spawnLaidOut_[i] = spawns[i]->transform().localPosition();
    else
      spawns[i]->transform().setLocalPosition(spawnLaidOut_[i]);
  }
  spawnsLaidOut_ = true;

  moveTarget.clear();
  const tv::Vec3 here = transform()->position();
  const std::string myScene = gameObject()->scene() ? gameObject()->scene()->name : std::string();
  // A point must lie in the robot's own scene and within kPatrolRadius. The robot's own two spawn
  // points are taken at any distance, provided they carry the tag too. The radius is measured from
  // where the robot stands before it is moved below.
  for (tv::GameObject* t : e.findAllWithTag("EnemyTarget")) {
    const std::string theirScene = t->scene() ? t->scene()->name : std::string();
    if (theirScene != myScene) continue;
    if (tv::math::distance(t->transform().position(), here) < kPatrolRadius || t == spawn1 || t == spawn2)
      moveTarget.emplace_back(t);
  }
  // Gives 0 or 1: a draw of 0.7 becomes 0 and 1.4 becomes 1. The cap further down turns 1 into 0
  // when there is a single point. With an empty list the index points at nothing, which
  // PatrolPoint() answers with null.
  moveTargetNum = static_cast<int>(std::floor(e.random().range(0.0f, 1.9f)));
  if (moveTarget.empty()) {
    warnOnce(warnedNoTargets_, "has no patrol points; it stands still");
  } else {
    moveTargetNum = std::min(moveTargetNum, static_cast<int>(moveTarget.size()) - 1);
  }

  if (spawn1 && spawn2) {
    tv::GameObject* spawn = e.random().value() < 0.5f ? spawn1 : spawn2;
    transform()->setPosition(spawn->transform().position());
  } else {
    warnOnce(warnedNoSpawns_, "has no spawn points beside it; it starts where it stands");
  }
  if (a) a->setEnabled(true);
}

// Collects the other robots under the same grandparent. A tagged object without an enemySc enters
// enemies but not enemies_scripts, so the two lists can differ in length and must not be indexed
// side by side.
void enemySc::buildGroup() {
  enemies.clear();
  enemies_scripts.clear();
  tv::GameObject* gp = grandparentOf(gameObject());
  if (!gp) return;
  for (tv::GameObject* go : engine().findAllWithTag("Enemy")) {
    if (go == gameObject() || grandparentOf(go) != gp) continue;
    enemies.emplace_back(go);
    if (enemySc* s = go->getComponent<enemySc>()) enemies_scripts.emplace_back(s);
  }
}

void enemySc::onEnable() {
  // Switching the robot's object off ends its routines; whatever they left half done is finished
  // here, so a section that comes back finds its robots able to patrol.
  tv::Engine& e = engine();
  // A flag that is up with no running routine behind it would stay up. CollisionCycling would then
  // keep update() from patrolStep(), and unHackByCollisionRunning would keep onCollisionEnter()
  // from starting another collisionUnhack().
  if (CollisionCycling && !e.routineRunning(confusionHandle_)) CollisionCycling = false;
  if (unHackByCollisionRunning && !e.routineRunning(collisionUnhackHandle_)) unHackByCollisionRunning = false;
  // Also covers a Reset() that came while the object was off: it could start no routine and left
  // only the pending flag.
  if (restartPending_ && !e.routineRunning(restartHandle_)) finishRestart();
}

void enemySc::start() {
  tv::Engine& e = engine();
  findReferences();
  rbd = getComponent<tv::RigidBody>();
  if (tv::RigidBody* b = rbd.get()) b->drag = 100;
  if (tv::GameObject* s = spotlight.get()) light = s->getComponentInChildren<tv::Light>(true);
  if (tv::GameObject* c = collider.get()) {
    enemy_collider = c->getComponent<Enemy_Collider>();
    coneTrigger_ = c->getComponent<tv::Collider>();
  }
  enemy_body_collider = getComponent<tv::SphereCollider>();
  enemyCol = getComponent<tv::Collider>();
  if (!lines_parent) lines_parent = gameObject()->getComponentInChildren<Enemy_lines_parent>(true);
  if (Enemy_lines_parent* sight = lines_parent.get()) lines_parent_obj = sight->gameObject();
  if (!agent) agent = getComponent<tv::NavMeshAgent>();

  velocityMultiplier = 1.7f;
  targetDistThresh = 1;
  // With hardMode the chase speed ends at 6.075 to 6.48 and the patrol speed at 1.33 to 1.54.
  // update() and patrolStep() multiply these by velocityMultiplier, so the agent gets about 10.3
  // to 11.0 in a chase, 2.3 to 2.6 on patrol and 0.17 while it creeps after a new target.
  chaseSpeed = e.random().range(4.5f, 4.8f);
  patrolSpeed_Val = e.random().range(0.95f, 1.1f);
  if (hardMode) {
    chaseSpeed *= 1.35f;
    patrolSpeed_Val *= 1.4f;
  }
  patrolSpeed = patrolSpeed_Val;
  patrolSpeed_turning = 0.1f;
  if (tv::NavMeshAgent* a = agent.get()) {
    // Drawn per robot, so two that meet seldom hold the same priority.
    a->avoidancePriority = static_cast<int>(std::floor(e.random().range(1.0f, 100.0f)));
    a->angularSpeed = 90;
    a->acceleration = 200;
  }
  // The arms start in separate stretches of the noise, below and above 50, so that they do not
  // swing in step.
  noiseArmL = static_cast<float>(e.random().range(0, 50));
  noiseArmR = static_cast<float>(e.random().range(50, 100));

  if (tv::GameObject* c = collider.get()) {
    c->transform().setLocalPosition(tv::Vec3(0, 0.44f, 3.61f));
    c->transform().setLocalEulerAngles(tv::Vec3(0, 270, 90));
    c->transform().setLocalScale(tv::Vec3(1.5f, 8.5f, 3.2f));
  }
  if (tv::GameObject* s = spotlight.get()) {
    s->transform().setLocalPosition(tv::Vec3(0, 1.08f, 0.1f));
    s->transform().setLocalEulerAngles(tv::Vec3(0));
    s->transform().setLocalScale(tv::Vec3(1, 2.04718f, 0.51237f));
  }
  if (tv::Light* l = light.get()) l->range = 4.7f;

  // Sizes the histories for the first time and fills them with the present pose, so a rewind right
  // after the start finds valid entries.
  ResetPastFrames();
  buildTargetIndicator();
  if (tv::GameObject* body = robotBody.get()) {
    // Takes the shadow by its place among the children and falls back on its name when the body
    // has no child 14.
    blobShadowProjector_obj = childAt(body, 14);
    if (!blobShadowProjector_obj)
      if (tv::Transform* t = body->transform().find("BlobShadow")) blobShadowProjector_obj = t->gameObject();
  }
  Enable_BlobShadow(false);
}

// Builds a line from the robot to its first patrol point with a small dot at the near end and a
// larger one at the far end. The parts hang under the robot, but targetIndicator() writes their
// world positions each frame until they have faded.
void enemySc::buildTargetIndicator() {
  tv::Engine& e = engine();
  tv::GameObject* ind = e.createObject("targetIndicator", transform());
  ind->layer = gameObject()->layer;
  nextTargetObj = ind;
  tv::LineRenderer* line = ind->addComponent<tv::LineRenderer>();
  auto m = std::make_shared<tv::Material>("Sprites/Default");
  m->blend = tv::BlendMode::Transparent;
  line->setSharedMaterial(m);
  line->setPositionCount(2);
  line->setWidth(0.01f, 0.01f);
  line->setColors(tv::Color::white(), tv::Color::white());
  line->useWorldSpace = true;
  line->castShadows = false;
  nextTargetLR = line;
  std::shared_ptr<tv::Sprite> dot = dotSprite(e);
  for (int i = 0; i < 2; ++i) {
    tv::GameObject* d = e.createObject(i == 0 ? "dotHere" : "dotNext", &ind->transform());
    d->layer = gameObject()->layer;
    // Turned 90 degrees about x, so the sprite lies flat on the floor.
    d->transform().setLocalEulerAngles(tv::Vec3(90, 0, 0));
    d->transform().setLocalScale(tv::Vec3(i == 0 ? 0.3f : 0.8f));
    tv::SpriteRenderer* sr = d->addComponent<tv::SpriteRenderer>();
    sr->sprite = dot;
    sr->castShadows = false;
    (i == 0 ? nextTargetSprite0 : nextTargetSprite1) = d;
    (i == 0 ? nextTargetSR0 : nextTargetSR1) = sr;
  }
}

// ---------------------------------------------------------------------------------------------
// Each frame

void enemySc::update() {
  const float dt = engine().time().deltaTime();
  hackSpeedMultiplier = PlayerSkills::RobotHackSpeed();
  if (!playerCaught) {
    // Comes before the patrol and chase choice below, which depends on the hacked flag it may set
    // or clear this frame. It is skipped after a catch, when the agent has to stay off.
    hackStep(dt);
    if (!hacked) armSway(dt);
    targetIndicator(dt);
  }
  // A robot under a running hack slows to 60 percent: a patrol speed of 1.4 becomes 0.84. The
  // value is worked out afresh from patrolSpeed_Val, so the slowdown does not pile up over the
  // frames.
  patrolSpeed = patrolSpeed_Val * (currentlyBeingHacked ? 0.6f : 1.0f);
  speechTimer += dt;
  Enemy_lines_parent* sight = lines_parent.get();
  if (sight) seeingDummy = sight->seeingDummy;

  tv::NavMeshAgent* a = agent.get();
  if (!playerCaught && !recalling && !hacked) {
    // FaceDirection() and the spin in chaseStep() turn the body; the agent must not turn the robot
    // as well.
    if (a) a->updateRotation = false;
    // The one clock behind patrol and chase: below zero the robot patrols, from zero up it is on
    // alert. Each frame with a sighting refills it, so the alert outlasts the last sighting by
    // detectionSpinTimeAmount; an amount of 4 would mean four more seconds.
    detectionTimer -= dt;
    if (sight && sight->playerDetected) {
      detectionTimer = detectionSpinTimeAmount;
      if (a) a->angularSpeed = 600;
    }
    if (detectionTimer < 0) {
      if (a) a->angularSpeed = 100;
      playSound(Sound::Lost);
      // While confusion() runs it holds the robot's speed at 0, and patrolStep() would set it
      // again.
      if (!CollisionCycling) patrolStep(dt);
      hackable = true;
      setLight(kLightWhite);
      playerLocation_known = false;
    } else {
      playSound(Sound::Chase);
      setLight(kLightRed);
      if (a) a->speed = velocityMultiplier * chaseSpeed;
      chaseStep(dt);
    }
  }
  if (hacked && a) a->speed = 0;
  if (playerCaught) catchPose(dt);
}

// Null for an index outside the list as well as for a point that no longer exists, so callers must
// test the result.
tv::GameObject* enemySc::PatrolPoint(int index) const {
  if (index < 0 || index >= static_cast<int>(moveTarget.size())) return nullptr;
  return moveTarget[static_cast<size_t>(index)].get();
}

// Zero without an agent, which chaseStep() takes as having arrived.
float enemySc::remainingPath() const {
  tv::NavMeshAgent* a = agent.get();
  return a ? a->remainingDistance() : 0.0f;
}

// Walks to the hacked mate's place if one has called, else to the current patrol point, waits
// there and then chooses the next. Run by update() only while detectionTimer is below zero, so a
// call for help waits until an alert is over.
void enemySc::patrolStep(float dt) {
  tv::NavMeshAgent* a = agent.get();
  tv::GameObject* point = PatrolPoint(moveTargetNum);
  if (!helpHackedObject && !point) {
    // No patrol point to walk to: stand still rather than wander.
    if (moveTarget.empty()) warnOnce(warnedNoTargets_, "has no patrol points; it stands still");
    if (a) a->speed = 0;
    // The list has points but the current one is gone: choose another now and walk from the next
    // frame on.
    if (!moveTarget.empty()) ChooseNextTarget();
    colliderPatrolPose();
    return;
  }
  const tv::Vec3 goal = helpHackedObject ? hackedObject_location : point->transform().position();
  // Measured on the floor, so a goal at another height can still be reached.
  const float distToTarget = tv::math::distance(flat(goal), flat(transform()->position()));
  if (a) a->speed = velocityMultiplier * patrolSpeed;
  if (distToTarget > targetDistThresh && !recalling && a) a->setDestination(goal);
  // Arrival ends a help errand at once, while the stay is counted in seconds. Only after
  // targetStayTimeAmount is a new point chosen, and turningFrameCount goes back to 0 to begin the
  // creep below.
  if (distToTarget <= targetDistThresh) {
    helpHackedObject = false;
    moveTargetTimer += dt;
    if (moveTargetTimer > targetStayTimeAmount) {
      moveTargetTimer = 0;
      ChooseNextTarget();
      turningFrameCount = 0;
    }
  }
  if (a && a->velocity() != tv::Vec3(0)) {
    // For the first kCreepFrames frames after a new choice the robot creeps at
    // patrolSpeed_turning, so its body can come round before it walks at full patrol speed. The
    // limit counts frames, not seconds, and frames spent standing count too.
    if (turningFrameCount < kCreepFrames) {
      FaceDirection(faceDirectionSpeed_turning, dt);
      a->speed = velocityMultiplier * patrolSpeed_turning;
    } else {
      FaceDirection(faceDirectionSpeed_patrol, dt);
      a->speed = velocityMultiplier * patrolSpeed;
    }
  }
  turningFrameCount += 1;
  colliderPatrolPose();
}

// Spreads the group over the patrol points. With 5 points and mates heading for 1 and 3, the free
// ones are 0, 2 and 4, and a draw of 1.7 picks entry 1, which is point 2. With two or fewer free
// it draws from the whole list, taken points included. The robot's own point counts as free unless
// a mate heads there, so the same one can come up again.
void enemySc::ChooseNextTarget() {
  const int n = static_cast<int>(moveTarget.size());
  if (n == 0) {
    warnOnce(warnedNoTargets_, "has no patrol points; it stands still");
    return;
  }
  // One pass over the mates marks the points they head for; the lists keep their storage.
  takenTargets_.assign(static_cast<size_t>(n), 0);
  for (enemySc* mate : tv::live(enemies_scripts))
    if (mate != this && mate->moveTargetNum >= 0 && mate->moveTargetNum < n)
      takenTargets_[static_cast<size_t>(mate->moveTargetNum)] = 1;
  std::vector<int>& free = freeTargets_;
  free.clear();
  free.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!takenTargets_[static_cast<size_t>(i)]) free.push_back(i);
  tv::Random& rnd = engine().random();
  // The upper end stays 0.1 short of count, so the floor normally lands on a valid index; the
  // clamp holds it to 0..count - 1 in any case.
  auto pick = [&rnd](int count) {
    return std::clamp(static_cast<int>(std::floor(rnd.range(0.0f, count - 0.1f))), 0, count - 1);
  };
  if (free.size() > 2)
    moveTargetNum = free[static_cast<size_t>(pick(static_cast<int>(free.size())))];
  else
    moveTargetNum = pick(n);
  if (Enemy_lines_parent* sight = lines_parent.get()) sight->Unhack_GradualLine();
}

// Runs to the last known place of the avatar and looks around once there. Closing in, the robot
// cannot be hacked; when it has arrived and only spins, it can.
void enemySc::chaseStep(float dt) {
  tv::NavMeshAgent* a = agent.get();
  // The goal follows the avatar only while the alert is fresh. Once detectionTimer falls to
  // chasePlayer_TimeThresh, the agent keeps the last goal it was given.
  if (detectionTimer > chasePlayer_TimeThresh && a)
    if (tv::GameObject* p = player.get()) a->setDestination(p->transform().position());
  if (remainingPath() > targetDistThresh) {
    hackable = false;
    setLight(kLightRed);
    FaceDirection(faceDirectionSpeed_chase, dt);
    playerLocation_known = true;
    colliderChasePose();
  } else {
    hackable = true;
    // The direction depends on the whole second of game time: during seconds 6, 9 and 12 it turns
    // one way, during 7, 8, 10 and 11 the other. The robot so sweeps one second one way and two
    // seconds back.
    const long whole = static_cast<long>(std::floor(engine().time().time()));
    spinDirection = whole % 3 == 0 ? spinDirectionNum : -spinDirectionNum;
    if (!recalling) {
      tv::Transform& body = robotBody ? robotBody->transform() : *transform();
      const tv::Vec3 e = body.eulerAngles();
      body.setEulerAngles(tv::Vec3(e.x, e.y + spinDirection * dt, e.z));
    }
    // update() set the light red just before this call, so the later write decides the colour
    // shown while searching.
    setLight(kLightWhite);
    playerLocation_known = false;
    playSound(Sound::Lost);
    colliderPatrolPose();
  }
}

void enemySc::FaceDirection(float rate, float dt) {
  // After a catch the direction comes from catchPose() through movementDir, since the agent is
  // being switched off; otherwise it is the agent's desired velocity, kept in movementDir as well.
  tv::Vec3 dir = movementDir;
  if (!playerCaught) {
    tv::NavMeshAgent* a = agent.get();
    dir = a ? a->desiredVelocity() : tv::Vec3(0);
    movementDir = dir;
  }
  dir = tv::math::normalizeSafe(flat(dir));
  // Yaw is measured from +z towards +x, hence x before z: a direction of (1, 0, 0) gives 90
  // degrees and (0, 0, -1) gives 180.
  const float goalYaw = std::atan2(dir.x, dir.z) * tv::kRad2Deg;
  tv::Transform& body = robotBody ? robotBody->transform() : *transform();
  const float newYaw = tv::math::lerpAngle(body.eulerAngles().y, goalYaw, dt * rate);
  // A value that is not finite must not reach the transform, where it would carry over into later
  // frames. During a rewind the recorded angles own the body. Pitch and roll are set to 0, so the
  // body stands upright.
  if (std::isfinite(newYaw) && !recalling) body.setEulerAngles(tv::Vec3(0, newYaw, 0));
}

void enemySc::colliderChasePose() {
  if (tv::GameObject* c = collider.get()) conePose(c->transform(), tv::Vec3(0, 0.44f, 7.3f), tv::Vec3(8, 17, 20));
  // The engage sound plays once per approach. colliderPatrolPose() clears the flag, so a robot
  // that stops to search and then runs again is heard again.
  if (!engageAudioPlayed) {
    playSound(Sound::Engage);
    engageAudioPlayed = true;
  }
}

void enemySc::colliderPatrolPose() {
  if (tv::GameObject* c = collider.get()) conePose(c->transform(), tv::Vec3(0, 0.44f, 3.61f), tv::Vec3(8, 8.5f, 5));
  engageAudioPlayed = false;
}

void enemySc::armSway(float dt) {
  noiseArmL += 2 * dt;
  noiseArmR += 2 * dt;
  // Spreads the noise over -50..50 degrees: 0.5 gives 0 and 0.7 gives 20. Only z is replaced; x
  // and y keep what the arm has.
  armLAngle = tv::math::lerp(-50.0f, 50.0f, tv::noise::perlin(noiseArmL, 0));
  armRAngle = tv::math::lerp(-50.0f, 50.0f, tv::noise::perlin(noiseArmR, 0));
  if (tv::GameObject* l = armL.get()) {
    const tv::Vec3 e = l->transform().localEulerAngles();
    armLEuler = tv::Vec3(e.x, e.y, armLAngle);
    l->transform().setLocalEulerAngles(armLEuler);
  }
  if (tv::GameObject* r = armR.get()) {
    const tv::Vec3 e = r->transform().localEulerAngles();
    armREuler = tv::Vec3(e.x, e.y, armRAngle);
    r->transform().setLocalEulerAngles(armREuler);
  }
}

void enemySc::targetIndicator(float dt) {
  // It shows where the robot first heads and then fades for good: once none of it can be seen
  // any more its renderers are switched off, rather than placed and faded every frame.
  if (indicatorFaded_) return;
  const tv::Vec3 here = transform()->position();
  tv::GameObject* point = PatrolPoint(moveTargetNum);
  // Without a patrol point both ends fall on the robot, and the line shrinks to nothing.
  const tv::Vec3 there = point ? point->transform().position() : here;
  const tv::Vec3 a(here.x, 0.2f, here.z), b(there.x, 0.2f, there.z);
  const tv::Color gone(1, 1, 1, 0);
  // Takes off a share of what is left, not a fixed amount. At dt = 0.02 each frame keeps 96
  // percent, so an alpha of 1 falls below kUnseen after about 153 frames, or three seconds.
  const float t = 2 * dt;
  if (tv::GameObject* s = nextTargetSprite0.get()) s->transform().setPosition(a);
  if (tv::GameObject* s = nextTargetSprite1.get()) s->transform().setPosition(b);
  if (tv::LineRenderer* line = nextTargetLR.get()) {
    line->setPosition(0, a);
    line->setPosition(1, b);
    line->setColors(tv::math::lerp(line->startColor, gone, t), tv::math::lerp(line->endColor, gone, t));
  }
  if (tv::SpriteRenderer* sr = nextTargetSR0.get()) sr->color = tv::math::lerp(sr->color, gone, t);
  if (tv::SpriteRenderer* sr = nextTargetSR1.get()) sr->color = tv::math::lerp(sr->color, gone, t);
  // Under half a step of an 8-bit picture: it adds nothing to any pixel.
  constexpr float kUnseen = 0.5f / 255;
  const auto unseen = [](const tv::Color& c) { return c.a < kUnseen; };
  tv::LineRenderer* line = nextTargetLR.get();
  tv::SpriteRenderer *sr0 = nextTargetSR0.get(), *sr1 = nextTargetSR1.get();
  // A part that does not exist counts as faded, else the indicator would never finish.
  indicatorFaded_ = (!line || (unseen(line->startColor) && unseen(line->endColor))) && (!sr0 || unseen(sr0->color)) &&
                    (!sr1 || unseen(sr1->color));
  if (!indicatorFaded_) return;
  if (line) line->setEnabled(false);
  for (tv::SpriteRenderer* sr : {sr0, sr1})
    if (sr) sr->setEnabled(false);
}

void enemySc::setLight(const tv::Color& c) {
  if (tv::Light* l = light.get()) l->color = c;
}

// ---------------------------------------------------------------------------------------------
// Hacking

void enemySc::hackStep(float dt) {
  const tv::Vec3 here = transform()->position();
  tv::GameObject* p = player.get();
  // Height counts here, unlike in patrolStep(). If the avatar is gone, the last distance is kept.
  if (p) playerDistance = tv::math::distance(p->transform().position(), here);
  hackLineToPlayer_needed = false;

  tv::GameObject* disc = hackCircle_sprite.get();
  tv::SpriteRenderer* discSr = hackCircle_sprite_comp.get();
  if (disc) {
    // The disc grows with the progress: at 50 it is 0.5 * 1.2 = 0.6 of hackCircleFullScale across.
    const float s = hackCircleFullScale * hackProgress / 100;
    disc->transform().setLocalScale(tv::Vec3(s, s, 1) * 1.2f);
  }
  if (discSr) discSr->color = hackCircle_hackingColour;

  const bool pressed = hackButton_script && hackButton_script->pressed;
  // In range with the button held the progress grows; in range with it released, or out of range,
  // it stops but is kept. Only UnHack(), or a rewind, takes it back, so a broken-off hack goes on
  // where it stopped.
  if (hackable && playerDistance < hackDistanceThreshold) {
    hackLineToPlayer_needed = true;
    if (pressed && !hacked) {
      playSound(hackProgress != 0 ? Sound::UnpauseHacking : Sound::Hacking);
      // Keeps the help-call choice on the nearest free mate while the progress grows.
      if (hardMode && !tv::live(enemies_scripts).empty()) NearestBot(false);
      hackProgress += dt * hackSpeedMultiplier;
      currentlyBeingHacked = true;
    } else if (!pressed) {
      if (!hacked) playSound(Sound::PauseHacking);
      currentlyBeingHacked = false;
    }
  } else {
    if (disc) disc->transform().setLocalScale(tv::Vec3(hackCirlceStartSize, hackCirlceStartSize, hackCirlceStartSize));
    if (!hacked) playSound(Sound::StopHacking);
    currentlyBeingHacked = false;
  }

  // The progress stays above 100 until UnHack() clears it, so this sets the flag again each frame.
  // Clearing hacked alone would not free the robot; progress, flag and timer have to change
  // together.
  if (hackProgress > 100) {
    hacked = true;
    playSound(Sound::StopHacking);
  }

  Enemy_lines_parent* sight = lines_parent.get();
  if (hacked) {
    if (sight) sight->playerDetected = false;
    playSound(Sound::PlayHacked);
    hackTimer += dt;
    if (discSr) discSr->color = hackCircle_hackedColour;
    if (disc) {
      // The disc shrinks as the hack runs out: 1.3 of full scale at the start, 0.8 after 5
      // seconds, and it would reach 0 at 13.
      const float s = hackCircleFullScale * (1.3f - hackTimer / 10);
      disc->transform().setLocalScale(tv::Vec3(s, s, 1));
    }
    if (tv::GameObject* h = hackLines_obj.get()) h->setActive(true);
    // Once per hack: the call to a mate and the refill of the recall meter must not repeat each
    // frame. UnHack() clears the flag for the next hack.
    if (!sentHackSOSsignal) {
      if (hardMode && !tv::live(enemies_scripts).empty()) NearestBot(true);
      sentHackSOSsignal = true;
      if (Input_script* hub = camInputScript.get()) hub->RechargeRecallMeter_Hacked();
    }
    yawRobot(kHackedSpin * dt);
    if (sight) sight->Unhack_GradualLine();
    setSightActive(false);
  } else {
    playSound(Sound::StopHacked);
  }

  // The timer also runs ahead through collisionUnhack(), and Reset() sets it past the threshold on
  // purpose. Since this comes after the hacked block, the robot is freed in the same frame the
  // limit is passed.
  if (hackTimer > hackTimerThreshold) UnHack();
  // The agent should be on exactly when the robot is not hacked, so enabled() equal to hacked
  // means it is in the wrong state and gets switched. During a rewind it is left off, because
  // InitiateRecall() sets the position itself.
  if (!recalling)
    if (tv::NavMeshAgent* a = agent.get(); a && a->enabled() == hacked) a->setEnabled(!hacked);
  drawRings();
}

void enemySc::drawRings() {
  tv::LineRenderer* outer = lr.get();
  tv::LineRenderer* inner = colliderLR.get();
  if (!outer) return;
  const tv::Vec3 here = transform()->position();
  const bool inRange = playerDistance < hackDistanceThreshold;
  // Each ring's points about the robot are worked out once per step angle and size and written
  // into its line once; a frame only sets the lines' origin to where the robot stands.
  if (ringOuter_.size() != static_cast<size_t>(circleVertexCount) || ringStep_ != hackAngleIncrement ||
      ringRatio_ != colliderLRRatio) {
    // The points are offsets from the robot, not world positions, which is why moving the origin
    // below is enough to carry the ring along.
    const float innerRadius = hackDistanceThreshold * colliderLRRatio;
    ringOuter_.resize(static_cast<size_t>(std::max(0, circleVertexCount)));
    ringInner_.resize(ringOuter_.size());
    for (size_t i = 0; i < ringOuter_.size(); ++i) {
      const float a = static_cast<float>(i) * hackAngleIncrement;
      const float cosA = std::cos(a), sinA = std::sin(a);
      ringOuter_[i] = tv::Vec3(hackDistanceThreshold * cosA, hackLineHeight, hackDistanceThreshold * sinA);
      ringInner_[i] = tv::Vec3(innerRadius * cosA, hackLineHeight, innerRadius * sinA);
    }
    ringStep_ = hackAngleIncrement;
    ringRatio_ = colliderLRRatio;
    ringShapesWritten_ = false;
  }
  if (!ringShapesWritten_) {
    // As far as the lines' point lists reach.
    const auto shape = [](std::vector<tv::Vec3>& points, const std::vector<tv::Vec3>& around) {
      std::copy_n(around.begin(), std::min(points.size(), around.size()), points.begin());
    };
    shape(outer->positions, ringOuter_);
    if (inner) shape(inner->positions, ringInner_);
    ringShapesWritten_ = true;
  }
  outer->origin = here;
  if (inner) {
    inner->origin = here;
    inner->setEnabled(inRange);
  }
  // The outer ring's colour tells the state. In range it is white, and red inside 0.66 of the
  // range: for a range of 3, closer than 1.98. Out of range it pulses faintly, its alpha swinging
  // between 0.10 and 0.20 about every 2.1 seconds.
  tv::Color c;
  if (hacked) {
    c = kRingWhite;
  } else if (inRange) {
    c = playerDistance > hackDistanceThreshold * kRingDangerShare ? kRingWhite : kRingRed;
  } else {
    const float t = static_cast<float>(engine().time().time());
    c = tv::Color(1, 1, 1, 0.15f + 0.05f * std::sin(3 * t));
  }
  outer->setColors(c, c);
  if (inner && (hacked || inRange)) inner->setColors(c, c);
}

// Clears the whole hack state in one go, since hackStep() would set hacked again from leftover
// progress. hackStep() calls it when the time is up, catchPose() in each frame of a catch. It
// switches the sight on and ends any alert, so a caller that wants the sight off must do that
// afterwards. Clearing unHackByCollisionRunning makes collisionUnhack() leave its loop.
void enemySc::UnHack() {
  hackProgress = 0;
  hacked = false;
  helpHackedObject = false;
  sentHackSOSsignal = false;
  hackTimer = 0;
  unHackByCollisionRunning = false;
  setSightActive(true);
  if (Enemy_lines_parent* sight = lines_parent.get()) sight->Unhack_GradualLine();
  if (tv::GameObject* disc = hackCircle_sprite.get()) disc->transform().setLocalScale(tv::Vec3(hackCirlceStartSize));
  if (tv::LineRenderer* outer = lr.get()) outer->setEnabled(true);
  playSound(Sound::StopHacked);
  detectionTimer = -1;
}

// Finds the closest mate that is not hacked. While the choice is itself hacked, the next mate
// replaces it at any distance: with A hacked, B free at 8 and C free at 5, the choice goes A, B,
// C. If the whole group is hacked, the last one is left as the choice.
void enemySc::NearestBot(bool callForHelp) {
  const auto mates = tv::live(enemies_scripts);
  if (mates.empty()) return;
  const tv::Vec3 here = transform()->position();
  auto dist = [&here](enemySc* m) { return tv::math::distance(m->transform()->position(), here); };
  enemySc* chosen = *mates.begin();
  for (enemySc* m : mates) {
    if (chosen->hacked)
      chosen = m;
    else if (dist(m) < dist(chosen) && !m->hacked)
      chosen = m;
  }
  enemy_script_hackRescue = chosen;
  notifiedNearBot = chosen->gameObject();
  // A mate that is on alert and knows where the avatar is stays on its chase; one that patrols or
  // has lost the avatar is sent here.
  if (callForHelp && (chosen->detectionTimer < 0 || !chosen->playerLocation_known)) {
    chosen->helpHackedObject = true;
    chosen->hackedObject_location = here;
  }
}

void enemySc::yawRobot(float degrees) {
  const tv::Vec3 e = transform()->eulerAngles();
  transform()->setEulerAngles(tv::Vec3(e.x, e.y + degrees, e.z));
}

void enemySc::setSightActive(bool on) {
  tv::GameObject* s = lines_parent_obj.get();
  if (!s) return;
  if (s == gameObject()) {
    // A sight on the robot's own object cannot be switched off without the robot.
    warnOnce(warnedSightOnSelf_, "carries its sight on its own object; the sight stays on");
    return;
  }
  if (s->activeSelf() != on) s->setActive(on);
}

void enemySc::clearSight() {
  if (Enemy_lines_parent* sight = lines_parent.get()) {
    sight->playerDetected = false;
    // The last known place becomes the robot's own, so no old sighting is left to go after.
    sight->playerLastLocation = transform()->position();
  }
}

// ---------------------------------------------------------------------------------------------
// The catch

void enemySc::catchPose(float dt) {
  // Comes first because it switches the sight on and resizes the disc; the lines below turn both
  // off again.
  UnHack();
  setLight(kLightRed);
  tv::NavMeshAgent* a = agent.get();
  // Read before the agent is switched off near the end. In the first frame of a catch the body is
  // stopped and the agent goes off; in the second the agent is found off and the body turns
  // kinematic.
  const bool agentWasOn = a && a->enabled();
  if (tv::RigidBody* b = rbd.get()) {
    b->useGravity = false;
    // The body stops first and turns kinematic once its agent no longer leads it: a body that
    // leaves its agent and turns kinematic in one step flings whatever it touches.
    if (agentWasOn) {
      b->setVelocity(tv::Vec3(0));
    } else {
      b->isKinematic = true;
    }
  }
  setSightActive(false);
  if (tv::LineRenderer* outer = lr.get()) outer->setEnabled(true);
  if (tv::GameObject* disc = hackCircle_sprite.get()) disc->setActive(false);
  if (tv::GameObject* l = armL.get()) {
    const tv::Vec3 e = l->transform().localEulerAngles();
    l->transform().setLocalEulerAngles(tv::Vec3(e.x, e.y, 5));
  }
  if (tv::GameObject* r = armR.get()) {
    const tv::Vec3 e = r->transform().localEulerAngles();
    r->transform().setLocalEulerAngles(tv::Vec3(e.x, e.y, -5));
  }
  tv::GameObject* p = player.get();
  const tv::Vec3 here = transform()->position();
  const tv::Vec3 target = p ? p->transform().position() : here;
  for (tv::GameObject* joint : {armLJoint2.get(), armRJoint2.get()}) {
    if (!joint) continue;
    // Bends the joint out from 90 degrees by the angle between its own view of the avatar and the
    // robot's: a difference of 20 gives 110. Should the angle not be finite, 120 stands in.
    float a = 90 + tv::math::angle(flat(target - joint->transform().position()), flat(target - here));
    if (!std::isfinite(a)) a = 120;
    joint->transform().setLocalEulerAngles(tv::Vec3(0, 0, a));
  }
  if (tv::GameObject* l3 = armLJoint3.get()) {
    // Stretches the forearm towards -1.5 by a share of the remaining way. From the rest position
    // of about -0.274, a frame of 0.02 seconds takes it to about -0.323. The right arm uses the
    // left one's value, so both reach equally far.
    const float x = tv::math::lerp(l3->transform().localPosition().x, -1.5f, 2 * dt);
    l3->transform().setLocalPosition(tv::Vec3(x, 0, 0));
    if (tv::GameObject* r3 = armRJoint3.get()) r3->transform().setLocalPosition(tv::Vec3(x, 0, 0));
  }
  if (agentWasOn) a->setEnabled(false);
  // Must be set before the call below: with playerCaught up, FaceDirection() turns towards
  // movementDir and does not ask the agent.
  movementDir = target - here;
  FaceDirection(faceDirectionSpeed_catch, dt);
}

// ---------------------------------------------------------------------------------------------
// Contacts

enemySc* enemySc::robotOf(const tv::Collision& c) const {
  // Looks at the touched object first and then at the owner of its rigid body, so a contact with a
  // collider on a child still finds the robot. Null means the contact was not with a robot.
  tv::GameObject* go = c.gameObject;
  if (go && go->compareTag("Enemy"))
    if (enemySc* s = go->getComponent<enemySc>()) return s;
  if (c.rigidbody) {
    tv::GameObject* b = c.rigidbody->gameObject();
    if (b && b->compareTag("Enemy")) return b->getComponent<enemySc>();
  }
  return nullptr;
}

void enemySc::onCollisionEnter(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->layer == 21) {
    // An open gate or a zone door: the alert ends and sight starts over.
    detectionTimer = 0;
    if (Enemy_lines_parent* sight = lines_parent.get()) sight->Unhack_GradualLine();
    return;
  }
  enemySc* other = robotOf(c);
  if (!other || other == this) return;
  enemyCollisionTimer = 0;
  const bool patrolling = detectionTimer < 0;
  // Both robots get this call and each decides for itself. With 6 left to go against 4, this one
  // stops and chooses anew, while the other compares 4 with 6 and walks on. A hacked robot cannot
  // make way, so a patrolling one that meets it always does.
  if (other->hacked) {
    if (!CollisionCycling && patrolling) confusionHandle_ = startRoutine(confusion());
  } else if (!hacked) {
    // Of two patrolling robots, the one with the longer way to go makes way.
    if (remainingPath() > other->remainingPath() && !CollisionCycling && patrolling)
      confusionHandle_ = startRoutine(confusion());
  }
  if (hacked && !unHackByCollisionRunning) collisionUnhackHandle_ = startRoutine(collisionUnhack());
}

void enemySc::onCollisionStay(const tv::Collision& c) {
  if (!robotOf(c)) return;
  // Counts physics steps, not frames. Past kStuckTime each further step has an even chance of a
  // new point, so two stuck robots need not choose at the same moment. The count goes on until the
  // contact ends or a new one begins.
  enemyCollisionTimer += engine().time().fixedDeltaTime();
  // Two robots pressed together for long pick new points until one of them gets away.
  if (enemyCollisionTimer > kStuckTime && engine().random().value() > 0.5f) ChooseNextTarget();
}

void enemySc::onCollisionExit(const tv::Collision& c) {
  if (robotOf(c)) enemyCollisionTimer = 0;
}

tv::Routine enemySc::confusion() {
  CollisionCycling = true;
  float counter = 0;
  while (counter < kConfusionTime) {
    // Written again at each step, because update() may have refilled the timer from a sighting in
    // between.
    detectionTimer = -1;
    if (tv::NavMeshAgent* a = agent.get()) a->speed = 0;
    // Chosen anew at each step, so the last pick is the one the robot walks to. By then the mates
    // may have moved on to other points.
    ChooseNextTarget();
    counter += engine().time().fixedDeltaTime();
    co_await tv::wait::fixedStep();
  }
  if (tv::NavMeshAgent* a = agent.get()) a->speed = patrolSpeed_Val;
  CollisionCycling = false;
}

tv::Routine enemySc::collisionUnhack() {
  unHackByCollisionRunning = true;
  for (;;) {
    // Waits before the first test, so hackStep() has had its turn this frame. If it freed the
    // robot, the loop ends without adding time.
    co_await tv::wait::endOfFrame();
    if (!unHackByCollisionRunning || !hacked) break;
    const float dt = engine().time().deltaTime();
    // With the hack's own second, three more: a bumped robot comes free four times as fast.
    hackTimer += 3 * dt;
    // Adds to the turn hackStep() makes in the same frame, so a bumped robot spins twice as fast.
    yawRobot(kHackedSpin * dt);
  }
  unHackByCollisionRunning = false;
}

// ---------------------------------------------------------------------------------------------
// Restart

void enemySc::Reset() {
  SetSpawnAndPatrolPoints();
  recalling = false;
  hacked = false;
  hackTimer = hackTimerThreshold + 0.1f;  // the next hack step runs the whole un-hack
  detectionTimer = -0.1f;
  clearSight();
  // Ends a restart still under way, so an older routine cannot write its poses and flags into the
  // new one.
  if (restartHandle_) stopRoutine(restartHandle_);
  restartPending_ = true;
  // An object that is off in the scene gets no routine here. restartPending_ stays up and
  // onEnable() completes the restart.
  if (gameObject()->activeInHierarchy()) restartHandle_ = startRoutine(restart());
  if (tv::GameObject* body = robotBody.get()) body->transform().setLocalEulerAngles(tv::Vec3(0, 90, 0));
}

tv::Routine enemySc::restart() {
  setSightActive(false);
  clearSight();
  co_await tv::wait::seconds(0.033f);
  // Until now update() still ran catchPose() on a robot that had caught the avatar. The flag has
  // to fall before the body and agent are given back, or the next frame would take them away
  // again.
  playerCaught = false;
  // Repeated after the wait, since UnHack() can have switched the sight back on in the meantime
  // and a sighting may have come in.
  clearSight();
  setLight(kLightWhite);
  if (tv::RigidBody* b = rbd.get()) {
    b->useGravity = true;
    b->isKinematic = false;
  }
  if (tv::NavMeshAgent* a = agent.get()) a->setEnabled(true);
  co_await tv::wait::seconds(0.1f);
  finishRestart();
}

// Ends the restart, either from restart() or from onEnable() when that routine was cut off. It
// therefore repeats the flag and body settings, which may not have been reached. The agent is left
// alone: with playerCaught down, hackStep() finds it off on a free robot and switches it on.
void enemySc::finishRestart() {
  restartPending_ = false;
  playerCaught = false;
  if (tv::RigidBody* b = rbd.get()) {
    b->useGravity = true;
    b->isKinematic = false;
  }
  setSightActive(true);
  if (tv::LineRenderer* outer = lr.get()) outer->setEnabled(true);
  if (tv::GameObject* disc = hackCircle_sprite.get()) disc->setActive(true);
  // Takes back the reach that catchPose() gave the arms: shoulders, middle joints and forearms
  // return to their rest pose.
  for (tv::GameObject* arm : {armL.get(), armR.get()})
    if (arm) arm->transform().setLocalEulerAngles(tv::Vec3(0, 90, 0));
  for (tv::GameObject* j : {armLJoint2.get(), armRJoint2.get()})
    if (j) j->transform().setLocalEulerAngles(tv::Vec3(0, 0, 90));
  for (tv::GameObject* j : {armLJoint3.get(), armRJoint3.get()})
    if (j) j->transform().setLocalPosition(tv::Vec3(-0.2743844f, 0, 0));
  clearSight();
}

void enemySc::Enable_BlobShadow(bool on) {
  if (tv::GameObject* s = blobShadowProjector_obj.get()) s->setActive(on);
}

// ---------------------------------------------------------------------------------------------
// Rewind

void enemySc::fixedUpdate() {
  // Recording stops during a rewind, so the entries being read back are not overwritten.
  if (recalling) return;
  tv::Transform& body = robotBody ? robotBody->transform() : *transform();
  tv::NavMeshAgent* a = agent.get();
  // Holds the robot's own position, whatever the name says. The seven histories get one entry each
  // per step, so one frame number means the same moment in each of them; a value added here also
  // needs its reset and its read in a recall.
  playerPastPositions.record(transform()->position());
  playerPastRotations.record(body.eulerAngles());
  agentPastVelocity.record(a ? a->velocity() : tv::Vec3(0));
  pastMoveTargetNum.record(moveTargetNum);
  playerPastHackStatus.record(hacked ? 1 : 0);
  playerPastHackTimer.record(hackTimer);
  pastHackProgress.record(hackProgress);
}

RewindRole enemySc::Role() const {
  // The robots come first in every call, and alone when a rewind starts.
  using C = RewindCall;
  return {RewindJoin::Tagged("Enemy"),
          RewindPlaces(10, {C::Begin, C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan, C::Restart})};
}

void enemySc::ResetPastFrames() {
  findReferences();
  Input_script* hub = camInputScript.get();
  // The length comes from the hub so that the robot's histories match it; without a hub a fixed
  // length is used.
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  tv::Transform& body = robotBody ? robotBody->transform() : *transform();
  playerPastPositions.reset(pastFrames, transform()->position());
  playerPastRotations.reset(pastFrames, body.eulerAngles());
  agentPastVelocity.reset(pastFrames, tv::Vec3(0));
  pastMoveTargetNum.reset(pastFrames, moveTargetNum);
  playerPastHackStatus.reset(pastFrames, 0);
  playerPastHackTimer.reset(pastFrames, 0.0f);
  pastHackProgress.reset(pastFrames, 0.0f);
}

// Changes nothing in the robot. It helps only when frame is the one InitiateRecall() is given
// next.
void enemySc::PrefetchRecall(int frame) const {
  // What a recall reads first, one robot ahead: its objects, their tokens, and its entries.
  tv::prefetch(gameObject());
  tv::prefetch(transform());
  lines_parent.prefetch();
  enemyCol.prefetch();
  coneTrigger_.prefetch();
  agent.prefetch();
  enemy_body_collider.prefetch();
  robotBody.prefetch();
  playerPastPositions.prefetch(frame);
  playerPastRotations.prefetch(frame);
  agentPastVelocity.prefetch(frame);
  pastMoveTargetNum.prefetch(frame);
  playerPastHackStatus.prefetch(frame);
  playerPastHackTimer.prefetch(frame);
  pastHackProgress.prefetch(frame);
}

void enemySc::InitiateRecall(int frame) {
  recalling = true;
  // With the object off or nothing recorded only the recalling flag is set, and the pose stays as
  // it is. ExitRecall() clears the flag again.
  if (!gameObject()->activeInHierarchy() || playerPastPositions.empty()) return;
  // The entry is read up front, so the waits on its seven histories' memory overlap.
  const tv::Vec3 pastPos = playerPastPositions[frame];
  const tv::Vec3 pastRot = playerPastRotations[frame];
  const bool pastHacked = playerPastHackStatus[frame] != 0;
  const float pastTimer = playerPastHackTimer[frame];
  const tv::Vec3 pastVel = agentPastVelocity[frame];
  const int pastTarget = pastMoveTargetNum[frame];
  const float pastProgress = pastHackProgress[frame];
  if (Enemy_lines_parent* sight = lines_parent.get()) {
    sight->playerDetected = false;
    sight->setEnabled(false);
    sight->CheckLine_IncrementIndex();
  }
  if (tv::Collider* c = enemyCol.get()) c->setEnabled(false);
  // The cone trigger too: moved about in a world that stands still, it would only be synced into
  // the physics world at every step of the slider.
  if (tv::Collider* c = coneTrigger_.get()) c->setEnabled(false);
  // Switched off before the position is written, so the agent does not lead the robot while it is
  // being placed.
  if (tv::NavMeshAgent* a = agent.get()) a->setEnabled(false);
  if (tv::SphereCollider* c = enemy_body_collider.get()) c->setEnabled(false);
  transform()->setPosition(pastPos);
  tv::Transform& body = robotBody ? robotBody->transform() : *transform();
  body.setEulerAngles(pastRot);
  // Flag, timer and progress come from the same entry. If the progress stayed above 100 while the
  // flag went back to false, hackStep() would hack the robot again at once.
  hacked = pastHacked;
  hackTimer = pastTimer;
  if (tv::NavMeshAgent* a = agent.get()) a->setVelocity(pastVel);
  moveTargetNum = pastTarget;
  hackProgress = pastProgress;
  // An alert still fresh enough for chaseStep() to follow the avatar is cut to kRewoundAlert; a
  // weaker one is left to run out.
  if (detectionTimer >= chasePlayer_TimeThresh) detectionTimer = kRewoundAlert;
}

void enemySc::ExitRecall() {
  engine().log().info("agent exiting recall");
  recalling = false;
  if (tv::Collider* c = enemyCol.get()) c->setEnabled(true);
  if (tv::Collider* c = coneTrigger_.get()) c->setEnabled(true);
  if (tv::SphereCollider* c = enemy_body_collider.get()) c->setEnabled(true);
  // Switched on for a hacked robot as well; with recalling down, the next hackStep() turns it off
  // again.
  if (tv::NavMeshAgent* a = agent.get()) a->setEnabled(true);
  // The robot may have been hacked when the rewind began and free at the moment it returned to,
  // with its sight object still off. One that is still hacked keeps its sight off.
  if (!hacked) setSightActive(true);
  if (Enemy_lines_parent* sight = lines_parent.get()) {
    sight->playerDetected = false;
    sight->setEnabled(true);
  }
  if (detectionTimer >= chasePlayer_TimeThresh) detectionTimer = kRewoundAlert;
}

// ---------------------------------------------------------------------------------------------
// Sounds

void enemySc::PlayAudio(const std::string& command) {
  // Lets callers name a sound by text; each command leads to the same playSound() case the robot
  // uses itself. An unknown command does nothing.
  static const std::pair<const char*, Sound> kCommands[] = {
      {"chase", Sound::Chase},
      {"lost", Sound::Lost},
      {"engage", Sound::Engage},
      {"hacking", Sound::Hacking},
      {"unpause_hacking", Sound::UnpauseHacking},
      {"pause_hacking", Sound::PauseHacking},
      {"stop_hacking", Sound::StopHacking},
      {"play_hacked", Sound::PlayHacked},
      {"stop_hacked", Sound::StopHacked},
  };
  for (const auto& [name, sound] : kCommands)
    if (command == name) return playSound(sound);
}

// update() and hackStep() ask for the same sound frame after frame, so the looping cases test
// isPlaying() first and do not start over each time.
void enemySc::playSound(Sound sound) {
  tv::Engine& e = engine();
  if (sound == Sound::Chase) {
    tv::AudioSource* c = chase_audio.get();
    if (c && !c->isPlaying()) {
      c->volume = 0.1f;
      c->pitch = e.random().range(0.7f, 1.0f);
      c->play();
      if (tv::AudioSource* t = tentacle_audio.get()) {
        t->volume = 0.35f;
        t->play();
      }
    }
  } else if (sound == Sound::Lost) {
    tv::AudioSource* c = chase_audio.get();
    if (c && c->isPlaying()) {
      c->stop();
      c->volume = 0;
      if (tv::AudioSource* t = tentacle_audio.get()) t->stop();
    }
  } else if (sound == Sound::Engage) {
    // Speech is held to once per speechTimerThreshold seconds, counted in update(). The timer
    // restarts even if there was no clip to play, and the engage sound below plays regardless of
    // it.
    if (speechTimer > speechTimerThreshold) {
      if (speechClips.empty()) {
        warnOnce(warnedNoClips_, "has no speech clips; it engages without a word");
      } else if (tv::AudioSource* s = speech_audio.get()) {
        const int n = static_cast<int>(speechClips.size());
        // With 4 clips the draw lies between 0 and 3.9, so the index is 0 to 3.
        const int i = std::clamp(static_cast<int>(std::floor(e.random().range(0.0f, n - 0.1f))), 0, n - 1);
        s->clip = speechClips[static_cast<size_t>(i)];
        s->setTime(0);
        s->play();
      }
      speechTimer = 0;
    }
    if (tv::AudioSource* g = engage_audio.get()) {
      g->setTime(0);
      g->play();
    }
  } else if (sound == Sound::Hacking) {
    tv::AudioSource* h = hacking_audio.get();
    if (h && !h->isPlaying()) {
      h->setTime(0);
      h->volume = 0.35f;
      h->play();
    }
  } else if (sound == Sound::UnpauseHacking) {
    if (tv::AudioSource* h = hacking_audio.get()) {
      // Goes on from where the pause left off, and plays from a stopped state only if that did not
      // bring the sound back.
      h->unPause();
      h->volume = 0.35f;
      if (!h->isPlaying()) h->play();
    }
  } else if (sound == Sound::PauseHacking) {
    if (tv::AudioSource* h = hacking_audio.get()) {
      h->volume = 0;
      h->pause();
    }
  } else if (sound == Sound::StopHacking) {
    tv::AudioSource* h = hacking_audio.get();
    if (h && h->isPlaying()) {
      // Paused, not stopped, so a hack that is taken up again continues the sound through the
      // unpause case.
      h->volume = 0;
      h->pause();
    }
  } else if (sound == Sound::PlayHacked) {
    tv::AudioSource* h = hacked_audio.get();
    if (h && !h->isPlaying()) {
      h->volume = 0.2f;
      h->setTime(0);
      h->play();
    }
  } else if (sound == Sound::StopHacked) {
    if (tv::AudioSource* h = hacked_audio.get()) h->stop();
  }
}

// Each kind of warning has its own flag, so a check that fails every frame writes a single line
// per robot.
void enemySc::warnOnce(bool& flag, const std::string& what) {
  if (flag) return;
  flag = true;
  engine().log().warnf("robot \"{}\" {}", gameObject()->name, what);
}
