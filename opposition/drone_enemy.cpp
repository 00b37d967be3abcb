/*
 * Patrols between points, follows the avatar while its cone touches it, and sets a nearby robot on
 * it. Each physics step fixedUpdate() picks one of three modes from the cone's playerCollide flag
 * and detectionTimer: seen, patrolling once the timer is below zero, or waiting in between. It
 * then spins the drone and records pose and patrol index for the recall. Chasing also needs the
 * two doors that findDoors() looks for, as they bound the chase along x.
 */
#include "opposition/drone_enemy.h"

#include <limits>

#include "core/Input_script.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "opposition/Enemy_Collider.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(drone_enemy) {
  r.field("prop1", &drone_enemy::prop1);
  r.field("prop2", &drone_enemy::prop2);
  r.field("prop3", &drone_enemy::prop3);
  r.field("prop4", &drone_enemy::prop4);
  r.field("cone_collider", &drone_enemy::cone_collider);
  r.field("spotlight", &drone_enemy::spotlight);
  r.field("bladeSpeed", &drone_enemy::bladeSpeed);
  r.field("bodySpinSpeed", &drone_enemy::bodySpinSpeed);
  r.field("moveTarget", &drone_enemy::moveTarget);
  r.field("moveTargetNumInc", &drone_enemy::moveTargetNumInc);
  r.field("mats", &drone_enemy::mats);
}

void drone_enemy::awake() {
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  pastFrames = camInputScript ? camInputScript->GetPastFrames() : Input_script::kUnsizedPastFrames;
}

void drone_enemy::start() {
  tv::Engine& e = engine();
  tv::Random& rng = e.random();
  tv::Transform& t = *transform();
  // Only the first two points are checked here; patrolStep() copes with an empty later one by
  // standing still.
  patrols_ = moveTarget.size() >= 2 && moveTarget[0] && moveTarget[1];
  if (patrols_) {
    tv::Vec3 a = moveTarget[0]->transform().position(), b = moveTarget[1]->transform().position();
    // A random place on the line between the first two points, at the drone's own height, so
    // drones do not start in step.
    tv::Vec3 p = tv::math::lerp(a, b, rng.value());
    t.setPosition(tv::Vec3(p.x, t.position().y, p.z));
  } else {
    e.log().warn("drone_enemy on " + gameObject()->name + ": fewer than two patrol points, it hovers in place");
  }
  bladeAngle = static_cast<float>(rng.range(0, 360));
  bodyAngle = static_cast<float>(rng.range(0, 360));
  patrolSpeed = 0.015f;
  chaseSpeed = 0.05f;
  targetDistThresh = 0.2f;
  targetStayTimeAmount = 0.6f;
  if (tv::GameObject* cone = cone_collider.get()) {
    enemy_col = cone->getComponent<Enemy_Collider>();
    enemy_col_meshRenderer = cone->getComponent<tv::MeshRenderer>();
  }
  if (tv::GameObject* s = spotlight.get()) light = s->getComponent<tv::Light>();
  if (tv::Light* l = light.get()) l->color = tv::Color::white();
  showCone(1);
  detectionTimer = kRestTimer;
  enemies.clear();
  enemies_scripts.clear();
  for (enemySc* r : e.componentsWithTag<enemySc>("Enemy")) {
    enemies.emplace_back(r->gameObject());
    enemies_scripts.emplace_back(r);
  }
  // Comes after the drone has been placed, because the histories are filled with its present
  // position.
  ResetPastFrames();
  findDoors();
}

void drone_enemy::findDoors() {
  sameSceneDoors_trans = {nullptr, nullptr};
  int found = 0;
  tv::Scene* mine = gameObject()->scene();
  engine().forEachObject([&](tv::GameObject* go) {
    if (found >= 2 || go->scene() != mine || !go->getComponent<doorScript>()) return;
    sameSceneDoors_trans[static_cast<size_t>(found++)] = &go->transform();
  });
  // With any other number of doors the x limits are not set, and chaseStep() relies on this flag
  // to stay away from them.
  chaseRange = found == 2;
  if (!chaseRange) {
    engine().log().warn("drone_enemy on " + gameObject()->name + ": its scene holds " + std::to_string(found) +
                        " zone door(s), not two; it alerts but never chases");
    return;
  }
  float x0 = sameSceneDoors_trans[0]->position().x, x1 = sameSceneDoors_trans[1]->position().x;
  // The doors are found in no particular order, so the smaller x counts as the entry.
  door_entry_xPos = std::min(x0, x1);
  door_exit_xPos = std::max(x0, x1);
}

void drone_enemy::showCone(int mat) {
  tv::MeshRenderer* mr = enemy_col_meshRenderer.get();
  // A missing renderer, an index out of range or an empty slot leaves the cone as it is.
  if (!mr || mat < 0 || static_cast<size_t>(mat) >= mats.size() || !mats[static_cast<size_t>(mat)]) return;
  if (mr->materials.empty())
    mr->materials.push_back(mats[static_cast<size_t>(mat)]);
  else
    mr->materials[0] = mats[static_cast<size_t>(mat)];
}

void drone_enemy::fixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  detectionTimer -= dt;
  playTime += dt;
  Enemy_Collider* col = enemy_col.get();
  if (col && col->playerCollide) {
    showCone(1);
    chaseStep();
    // Renewed on every step of contact, so the drone goes back to patrolling only after this much
    // time without seeing the avatar.
    detectionTimer = kSeenHold;
    if (playTime > kAlertAfterPlay) alert();
  } else if (detectionTimer < 0) {
    if (patrols_) patrolStep(dt);
    showCone(0);
  } else {
    showCone(2);
  }
  if (tv::Light* l = light.get()) l->color = tv::Color::white();
  spin(dt);
  playerPastPositions.record(transform()->position());
  playerPastRotations.record(transform()->eulerAngles());
  pastMoveTargetNum.record(moveTargetNum);
}

// Moves a fixed 0.05 per physics step towards the avatar's last known place, and only strictly
// between the two doors.
void drone_enemy::chaseStep() {
  Enemy_Collider* col = enemy_col.get();
  if (!chaseRange || !col) return;
  tv::Transform& t = *transform();
  const tv::Vec3 p = t.position();
  // Tested before the move, so one step may carry the drone up to 0.05 past a door.
  if (!(p.x > door_entry_xPos && p.x < door_exit_xPos)) return;
  tv::Vec3 d = col->playerLastLocation - p;
  // Height is ignored, so the drone keeps its altitude.
  d.y = 0;
  t.setPosition(p + tv::math::normalizeSafe(d) * chaseSpeed);
}

void drone_enemy::patrolStep(float dt) {
  tv::GameObject* point = moveTargetNum >= 0 && static_cast<size_t>(moveTargetNum) < moveTarget.size()
                              ? moveTarget[static_cast<size_t>(moveTargetNum)].get()
                              : nullptr;
  if (!point) return;
  tv::Transform& t = *transform();
  tv::Vec3 to = point->transform().position() - t.position();
  to.y = 0;
  distToTarget = tv::math::magnitude(to);
  if (distToTarget > targetDistThresh) {
    // With patrolSpeed 0.015 this makes 0.015 * 40 = 0.6 units a second, whatever the step length.
    t.setPosition(t.position() + tv::math::normalizeSafe(to) * patrolSpeed * dt * 40.0f);
  } else {
    // Within 0.2 of the point the drone waits a little over 0.6 s before it turns to the next one.
    moveTargetTimer += dt;
    if (moveTargetTimer > targetStayTimeAmount) {
      moveTargetTimer = 0;
      AdvancePatrol(moveTargetNum, moveTargetNumInc, static_cast<int>(moveTarget.size()));
    }
  }
}

// Walks the points to and fro without repeating an end. With 3 points, going up from 2 gives 3,
// which turns round to 1; going down from 0 gives -1, which turns round to 1. With a single point
// the index stays 0.
void drone_enemy::AdvancePatrol(int& index, bool& increasing, int count) {
  index += increasing ? 1 : -1;
  if (index >= count) {
    increasing = !increasing;
    index -= 2;
  }
  if (index < 0) {
    index += 2;
    increasing = !increasing;
  }
  if (count <= 1) index = 0;
}

void drone_enemy::spin(float dt) {
  bladeAngle += bladeSpeed * dt;
  // One subtraction is enough as long as a step turns less than a full circle.
  if (bladeAngle > 360) bladeAngle -= 360;
  // Faster while patrolling than while alert.
  const float k = detectionTimer >= 0 ? 1.5f : 2.0f;
  bodyAngle += k * bodySpinSpeed * dt;
  if (bodyAngle > 360) bodyAngle -= 360;
  transform()->setLocalEulerAngles(tv::Vec3(0, bodyAngle, 0));
  for (auto* blade : {&prop1, &prop2, &prop3, &prop4})
    if (tv::GameObject* b = blade->get()) b->transform().setLocalEulerAngles(tv::Vec3(0, bladeAngle, 0));
}

namespace {
// The robots of the loaded scenes as found in one physics step. Robots come and go with the
// sections, so every alert looks again; the drones that call in the same step share one look.
struct RobotsOfStep {
  const tv::Engine* engine = nullptr;
  uint64_t step = ~0ull;
  std::vector<tv::Ref<tv::GameObject>> objects;
  std::vector<tv::Ref<enemySc>> scripts;
};
RobotsOfStep& robotsOf(tv::Engine& e) {
  static RobotsOfStep cache;
  const uint64_t step = e.time().stepCount();
  // The engine is compared too, since the cache is static and outlives any one engine.
  if (cache.engine != &e || cache.step != step) {
    cache.engine = &e;
    cache.step = step;
    cache.objects.clear();
    cache.scripts.clear();
    e.forEachObject([](tv::GameObject* go) {
      if (!go->activeInHierarchy() || go->tag != "Enemy") return;
      cache.objects.emplace_back(go);
      // An object tagged as an enemy may lack the script; the entry is kept empty so that both
      // lists stay parallel.
      cache.scripts.emplace_back(go->getComponent<enemySc>());
    });
  }
  return cache;
}
}  // namespace

// Sends the nearest robot that is not hacked to the place where the cone last saw the avatar. It
// runs on each step of contact, so a robot that is already hunting is left alone.
void drone_enemy::alert() {
  RobotsOfStep& found = robotsOf(engine());
  enemies.assign(found.objects.begin(), found.objects.end());
  enemies_scripts.assign(found.scripts.begin(), found.scripts.end());
  if (enemies.empty()) return;
  const tv::Vec3 me = transform()->position();
  size_t candidate = 0;
  for (size_t i = 0; i < enemies.size(); ++i) {
    enemySc* c = enemies_scripts[candidate].get();
    enemySc* r = enemies_scripts[i].get();
    if (!r) continue;
    const bool nearer = tv::math::distance(enemies[i]->transform().position(), me) <
                        tv::math::distance(enemies[candidate]->transform().position(), me);
    // A candidate without a script or already hacked gives way to the next robot with a script,
    // near or far; a usable one gives way only to a nearer robot that is not hacked. With A
    // hacked, B at 8 and C at 5, the choice goes from A to B to C.
    if (!c || c->hacked || (nearer && !r->hacked)) candidate = i;
  }
  enemySc* robot = enemies_scripts[candidate].get();
  if (!robot) return;
  if (robot->detectionTimer >= 0 && robot->playerLocation_known) return;  // already hunting
  robot->detectionTimer = 2 * robot->detectionSpinTimeAmount;
  if (Enemy_lines_parent* sight = robot->lines_parent.get()) {
    // The robot gets the place before its lines are extended, so it has somewhere to look.
    if (Enemy_Collider* col = enemy_col.get()) sight->playerLastLocation = col->playerLastLocation;
    sight->LinesLengthsToFull();
  }
}

void drone_enemy::ResetPastFrames() {
  Input_script* hub = camInputScript.get();
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  playerPastPositions.reset(pastFrames, transform()->position());
  playerPastRotations.reset(pastFrames, transform()->eulerAngles());
  pastMoveTargetNum.reset(pastFrames, moveTargetNum);
}

void drone_enemy::InitiateRecall(int frameNum) {
  if (!gameObject()->activeInHierarchy() || playerPastPositions.empty()) return;
  recalling = true;
  if (Enemy_Collider* col = enemy_col.get()) {
    // The cone is off during the recall and its flag cleared, or an old contact would keep the
    // drone chasing while it is being moved back.
    col->setEnabled(false);
    col->playerCollide = false;
  }
  transform()->setPosition(playerPastPositions[frameNum]);
  transform()->setEulerAngles(playerPastRotations[frameNum]);
  moveTargetNum = pastMoveTargetNum[frameNum];
}

void drone_enemy::ExitRecall() {
  if (Enemy_Collider* col = enemy_col.get()) {
    col->setEnabled(true);
    // Cleared again so that only a fresh contact counts once the cone is back on.
    col->playerCollide = false;
  }
  recalling = false;
}

void drone_enemy::Reset() {
  detectionTimer = kRestTimer;
  // Starts the delay before alerts anew, so a restarted level begins with the same grace time.
  playTime = 0;
  if (Enemy_Collider* col = enemy_col.get()) {
    col->playerCollide = false;
    col->Reset();
  }
}
