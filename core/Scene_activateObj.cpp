#include "core/Scene_activateObj.h"

#include "engine/scene/Registry.h"
#include "hacking/SecurityTerminal.h"

TOVIKA_COMPONENT(Scene_activateObj) {}

void Scene_activateObj::ReLock() {
  if (!terminalsCollected) {
    for (SecurityTerminal* t : gameObject()->getComponentsInChildren<SecurityTerminal>(true))
      terminal_scripts.emplace_back(t);
    terminalsCollected = true;
  }
  for (SecurityTerminal* t : tv::alive(terminal_scripts)) t->ReLock();
}
