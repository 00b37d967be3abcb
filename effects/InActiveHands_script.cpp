/*
 * Switches the objects directly under this one off and on by the avatar's signed lead in x. The
 * child list is taken once in awake, so children added later are not affected.
 */
#include "effects/InActiveHands_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InActiveHands_script) {}

void InActiveHands_script::awake() {
  children.clear();
  for (int i = 0; i < transform()->childCount(); ++i) children.emplace_back(transform()->child(i)->gameObject());
}

void InActiveHands_script::start() { player = engine().findWithTag("Player"); }

void InActiveHands_script::update() {
  if (idle.missing(*this, player.get() != nullptr, "InActiveHands_script", "avatar")) return;
  distanceXtoPlayer = player->transform().position().x - transform()->position().x;
  if (distanceXtoPlayer > 6) {
    // Nothing counts the timer down: it acts as a flag, so the children are switched off once per
    // crossing, while the other branch reactivates them every frame.
    if (hiddenTimer == 0) {
      for (auto& c : children)
        if (c) c->setActive(false);
      hiddenTimer = 10;
    }
  } else {
    hiddenTimer = 0;
    for (auto& c : children)
      if (c) c->setActive(true);
  }
}
