/*
 * Polls the terminals that lock the gate each frame and, once none is still locked, swaps the
 * layer, the obstacle and the light materials and starts the cylinder's turn. From then on the
 * ring is redrawn per frame until the player has come near. `matChanged` keeps the opening to a
 * single run and `seen` ends the ring; ReLock clears both, so the whole sequence can play again.
 * awake has to run before the rest, since it stores the locked material, the ring and the centre
 * they use.
 */
#include "core/LevelEnd_continuous.h"

#include <algorithm>
#include <cmath>

#include "core/AudioScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "hacking/SecurityTerminal.h"

TOVIKA_COMPONENT(LevelEnd_continuous) {
  r.field("unlocked", &LevelEnd_continuous::unlocked);
  r.field("memoryLevel", &LevelEnd_continuous::memoryLevel);
  r.field("unlockMat", &LevelEnd_continuous::unlockMat);
  r.field("greenMats", &LevelEnd_continuous::greenMats);
  r.field("pipeParent", &LevelEnd_continuous::pipeParent);
}

namespace {
// Gives null when the hierarchy is shallower than `levels`, so the caller tests the result once
// instead of at each step.
tv::Transform* ancestor(tv::Transform* t, int levels) {
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t;
}
}  // namespace

// Both lists are emptied first and filled in step, so a repeated call replaces the locks and equal
// indexes mean the same terminal.
void LevelEnd_continuous::collectLocks(const std::vector<tv::GameObject*>& candidates) {
  terminals.clear();
  terminals_scripts.clear();
  // Tapes share the tag; only terminals lock a gate.
  for (tv::GameObject* go : candidates) {
    SecurityTerminal* t = go->getComponent<SecurityTerminal>();
    if (!t) continue;
    terminals.emplace_back(go);
    terminals_scripts.emplace_back(t);
  }
}

void LevelEnd_continuous::awake() {
  tv::Engine& e = engine();
  // At load a terminal counts only as a direct child of the object three levels up, which keeps
  // other sections' terminals from locking this gate. Without such an ancestor there are no locks.
  tv::Transform* root = ancestor(transform(), 3);
  std::vector<tv::GameObject*> locks;
  if (root)
    for (tv::GameObject* go : e.findAllWithTag("Collectible"))
      if (go->transform().parent() == root) locks.push_back(go);
  collectLocks(locks);
  // Reads `unlocked` as the scene set it, so this has to happen before the first update can change
  // it.
  openPassage = unlocked && terminals.empty();

  // The material found at load is kept as the locked look that ReLock puts back.
  if (!greenMats.empty() && greenMats.front()) lockedMat = greenMats.front()->sharedMaterialPtr();
  gameObject()->layer = kLockedLayer;

  tv::Scene* s = gameObject()->scene();
  if (s && tv::format::contains(s->name, "memory")) memoryLevel = true;
  if (memoryLevel) {
    // Children 0 and 1 are the lights of a normal gate; a memory level's exit has none.
    std::vector<tv::GameObject*> doomed;
    // Gathered first and destroyed afterwards, so the indexes hold whenever destroy takes a child
    // out of the list.
    for (int i = 0; i < 2 && i < transform()->childCount(); ++i) doomed.push_back(transform()->child(i)->gameObject());
    for (tv::GameObject* go : doomed) e.destroy(go);
  }

  tv::GameObject* line = e.createObject("LineChild", transform());
  tv::LineRenderer* ring = line->addComponent<tv::LineRenderer>();
  ring->castShadows = false;
  ring->receiveShadows = false;
  ring->setPositionCount(lrVertexCount);
  ring->setWidth(lrWidth, lrWidth);
  auto mat = std::make_shared<tv::Material>("Sprites/Default");
  ring->setSharedMaterial(mat);
  ring->setColors(lrColor, lrColor);
  line->setActive(false);
  lr = ring;
  thisPos = transform()->position();
  player = e.findWithTag("Player");
  lrRadius = lrRadiusMinimum;
}

void LevelEnd_continuous::start() {
  if (tv::GameObject* a = engine().findWithTag("AudioFolder")) audioScript = a->getComponent<AudioScript>();
}

void LevelEnd_continuous::FetchTerminals() {
  tv::Engine& e = engine();
  collectLocks(e.findAllWithTag("Collectible"));
  // Cleared before ReLock copies it into `unlocked`: a gate fetched this way starts shut even if
  // no terminal was found, unless it is a memory level's.
  openPassage = false;
  player = e.findWithTag("Player");
  ReLock();
}

void LevelEnd_continuous::ReLock() {
  if (memoryLevel) return;
  gameObject()->layer = kLockedLayer;
  setCarving(true);
  // True for an entry passage: with `matChanged` false, the next update runs open() again and
  // undoes the locked layer and lights set here.
  unlocked = openPassage;
  matChanged = false;
  setLights(lockedMat);
  // Ends a turnCylinder still under way, which would otherwise overwrite the angle reset below.
  stopAllRoutines();
  if (pipeParent) pipeParent->transform().setLocalEulerAngles(tv::Vec3(0, 0, 0));
  seen = false;
  if (lr) lr->gameObject()->setActive(false);
}

float LevelEnd_continuous::RingAlpha(float d, float radius) {
  // Under 4 units the distance sets the alpha: 2.5 gives 0.25, and 3 or more reaches the cap of
  // 0.5. Farther out the radius does: mid is 11, so radius 2 or 20 gives 0.2 and radius 11 gives
  // 1.1, clamped to 0.5.
  const float mid = (lrRadiusMinimum + lrRadiusThreshold) / 2;
  const float a = d < 4 ? (d - 2) * 0.5f : (mid - std::fabs(mid - radius)) / 10;
  return std::clamp(a, 0.0f, 0.5f);
}

void LevelEnd_continuous::update() {
  // With terminals present `unlocked` is worked out anew each frame; without any it is left alone,
  // so a value from the scene or from LaserPuzzle_OverrideUnlock holds.
  if (!terminals_scripts.empty()) {
    for (const tv::Ref<SecurityTerminal>& t : terminals_scripts) {
      // A terminal that no longer exists does not keep the gate shut.
      if (t && !t->unlocked) {
        unlocked = false;
        return;
      }
    }
    unlocked = true;
  }
  if (unlocked && !matChanged) {
    open();
    matChanged = true;
  }
  if (unlocked && !seen) ringStep();
}

// A gate that is itself the barrier carves the walkers' mesh with an obstacle of its own while
// it is shut: opened, the way through it is walkable.
void LevelEnd_continuous::setCarving(bool on) {
  if (auto* obstacle = gameObject()->getComponent<tv::NavMeshObstacle>()) obstacle->setEnabled(on);
}

void LevelEnd_continuous::open() {
  gameObject()->layer = kOpenLayer;
  setCarving(false);
  setLights(unlockMat);
  startRoutine(turnCylinder());
  if (audioScript) audioScript->PlayFinishedRingSound();
  engine().log().info("level exit unlocked");
}

void LevelEnd_continuous::ringStep() {
  tv::LineRenderer* ring = lr.get();
  if (!ring) return;
  // Without a player the distance comes out as 0, so the ring counts as seen in its first step.
  tv::Vec3 p = player ? player->transform().position() : thisPos;
  const float d = std::hypot(p.x - thisPos.x, p.z - thisPos.z);
  const float alpha = RingAlpha(d, lrRadius);
  lrColor = tv::Color(1, 1, 1, alpha);
  ring->setColors(lrColor, lrColor);
  if (!memoryLevel) ring->gameObject()->setActive(true);
  if (d < playerDistanceThresh) {
    seen = true;
    ring->gameObject()->setActive(false);
  }
  lrRadius += engine().time().deltaTime() * lrRadius_speed;
  // Growing from 2 to 20 at 8 units a second, a ring lasts 2.25 seconds before it starts over with
  // its sound.
  if (lrRadius > lrRadiusThreshold) {
    lrRadius = lrRadiusMinimum;
    if (audioScript) audioScript->PlayFinishedRingSound();
  }
  const int n = ring->positionCount();
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 lays the last point on the first and closes the circle: with 64 points, i
    // = 63 gives the full turn.
    const float angle = i * 2 * tv::kPi / (n - 1);
    ring->setPosition(
        i, tv::Vec3(thisPos.x + std::cos(angle) * lrRadius, lrHeight, thisPos.z + std::sin(angle) * lrRadius));
  }
}

void LevelEnd_continuous::setLights(const std::shared_ptr<tv::Material>& m) {
  if (!m) return;
  for (tv::MeshRenderer* mr : tv::alive(greenMats)) mr->setSharedMaterial(m);
}

tv::Routine LevelEnd_continuous::turnCylinder() {
  for (int i = 0; i < 100; ++i) {
    // The angle is set outright from i, up to 178.2 degrees at i = 99, so a second opening does
    // not add to the first.
    if (pipeParent) pipeParent->transform().setLocalEulerAngles(tv::Vec3(0, 1.8f * i, 0));
    co_await tv::wait::seconds(engine().time().deltaTime());
  }
}
