/*
 * Switches a section's matching children on and off by the player's distance from a centre. awake
 * gathers the children, locks, player and camera; update then measures the distance each frame and
 * passes the verdict to ActivateChildren, which also calls ReLock while a section outside memory
 * levels is off. The rewind overrides in the header reach the same ReLock and Lock_LevelEnd, so
 * both have to cope with locks that are not collected yet.
 */
#include "core/Scene_activateObj.h"

#include "core/CameraControl.h"
#include "core/LevelEnd_continuous.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/WireScript.h"
#include "opposition/memory_object_Float.h"

TOVIKA_COMPONENT(Scene_activateObj) {
  r.field("centerOffset", &Scene_activateObj::centerOffset);
  r.field("levelRadius", &Scene_activateObj::levelRadius);
  r.field("perspectiveCam", &Scene_activateObj::perspectiveCam);
  r.field("camOffset", &Scene_activateObj::camOffset);
  r.field("furnituresFloat", &Scene_activateObj::furnituresFloat);
}

// Matches anywhere in the name, so a child called "Enemies_2" counts as well.
bool Scene_activateObj::IsSwitchedChild(const std::string& n) {
  using tv::format::contains;
  return contains(n, "Enemies") || contains(n, "security") || contains(n, "turret") || contains(n, "Furnitures");
}

void Scene_activateObj::awake() {
  tv::Engine& e = engine();
  tv::Scene* active = e.scenes().activeScene();
  memoryLevel = active && tv::format::contains(active->name, "memory");
  if (memoryLevel) memoryFurnitures.clear();
  // Worked out once here: moving the root later does not move the centre that update measures
  // from.
  levelCenter = transform()->position() + centerOffset;

  childrenToActivate.clear();
  tv::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    tv::GameObject* child = t->child(i)->gameObject();
    if (IsSwitchedChild(child->name)) childrenToActivate.emplace_back(child);
    // In a memory level a furniture group lands in both lists: the group is switched as a whole,
    // its pieces are kept singly for floatFurniture.
    if (memoryLevel && tv::format::contains(child->name, "Furnitures")) {
      tv::Transform& group = child->transform();
      for (int k = 0; k < group.childCount(); ++k) memoryFurnitures.emplace_back(group.child(k)->gameObject());
    }
  }
  if (memoryLevel && furnituresFloat) startRoutine(floatFurniture());
  childrenToActivate_array = childrenToActivate;
  collectLocks();

  player = e.findWithTag("Player");
  cam = nullptr;
  cam_control = nullptr;
  if (tv::GameObject* c = e.findWithTag("MainCamera")) {
    cam = c->getComponent<tv::Camera>();
    cam_control = c->getComponent<CameraControl>();
  }
}

void Scene_activateObj::collectLocks() {
  terminal_scripts.clear();
  wire_scripts.clear();
  for (SecurityTerminal* s : gameObject()->getComponentsInChildren<SecurityTerminal>())
    terminal_scripts.emplace_back(s);
  for (WireScript* w : gameObject()->getComponentsInChildren<WireScript>()) wire_scripts.emplace_back(w);
  // Only the first gate found is kept; with none, levelEnd is null and the gate steps are skipped.
  auto gates = gameObject()->getComponentsInChildren<LevelEnd_continuous>();
  levelEnd = gates.empty() ? nullptr : gates.front();
  locksCollected_ = true;
}

// One piece a frame, so a memory level does not stall while its furniture comes loose.
tv::Routine Scene_activateObj::floatFurniture() {
  for (size_t i = 0; i < memoryFurnitures.size(); ++i) {
    if (tv::GameObject* go = memoryFurnitures[i].get()) go->addComponent<memory_object_Float>();
    co_await tv::wait::endOfFrame();
  }
}

// Without a player the children keep their state and the lookup runs again next frame. The
// comparison is strict: at the default radius of 45, a distance of 44.9 is on and 45 is off.
void Scene_activateObj::update() {
  if (!player) player = engine().findWithTag("Player");
  tv::GameObject* p = player.get();
  if (!p) return;
  distance = tv::math::distance(p->transform().position(), levelCenter);
  ActivateChildren(distance < levelRadius);
}

void Scene_activateObj::ActivateChildren(bool on) {
  if (on && perspectiveCam) {
    if (tv::Camera* c = cam.get()) c->orthographic = false;
    if (CameraControl* cc = cam_control.get()) cc->cameraOffset = camOffset;
  }
  if (!on && !memoryLevel) ReLock();
  // setActive is called only on a real change, since this runs every frame.
  for (tv::GameObject* go : tv::alive(childrenToActivate_array))
    if (go->activeSelf() != on) go->setActive(on);
  childrenActivated = on;
}

void Scene_activateObj::ReLock() {
  // A section relocked before it woke (a restart in its first frame) collects its locks first.
  if (!locksCollected_) collectLocks();
  for (SecurityTerminal* t : tv::alive(terminal_scripts)) t->ReLock();
  for (WireScript* w : tv::alive(wire_scripts)) w->playerKilled = false;
  if (LevelEnd_continuous* g = levelEnd.get()) g->ReLock();
}

void Scene_activateObj::Lock_LevelEnd() {
  if (LevelEnd_continuous* g = levelEnd.get()) g->ReLock();
}
