#include "core/LevelEnd_continuous.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "hacking/SecurityTerminal.h"

TOVIKA_COMPONENT(LevelEnd_continuous) {
  r.field("unlocked", &LevelEnd_continuous::unlocked);
  r.field("memoryLevel", &LevelEnd_continuous::memoryLevel);
}

void LevelEnd_continuous::awake() {
  tv::Scene* s = gameObject()->scene();
  if (s && tv::format::contains(s->name, "memory")) memoryLevel = true;
}

void LevelEnd_continuous::FetchTerminals() {
  tv::Engine& e = engine();
  terminals.clear();
  for (tv::GameObject* go : e.findAllWithTag("Collectible"))
    if (SecurityTerminal* t = go->getComponent<SecurityTerminal>()) terminals.emplace_back(t);
  player = tv::Ref<tv::GameObject>(e.findWithTag("Player"));
  if (!memoryLevel) gameObject()->layer = kLockedLayer;
  unlocked = false;
  fetched = true;
  stopAllRoutines();
}

void LevelEnd_continuous::ReLock() {
  if (memoryLevel) return;
  gameObject()->layer = kLockedLayer;
  unlocked = false;
  matChanged = false;
  seen = false;
}

void LevelEnd_continuous::update() {
  if (unlocked || !fetched) return;
  for (const tv::Ref<SecurityTerminal>& t : terminals)
    if (t && !t->unlocked) return;
  unlocked = true;
  engine().log().info("level exit unlocked");
}
