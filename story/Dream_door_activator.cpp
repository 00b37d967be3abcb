/*
 * Collects the direct children and switches them off on awake, then switches that same list on
 * whenever the avatar enters.
 */
#include "story/Dream_door_activator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Dream_door_activator) {}

void Dream_door_activator::awake() {
  // Rebuilt here, so children attached later are neither hidden nor woken.
  children.clear();
  for (tv::Transform* c : transform()->children()) children.emplace_back(c->gameObject());
  for (tv::GameObject* c : tv::live(children)) c->setActive(false);
}

void Dream_door_activator::onTriggerEnter(tv::Collider& other) {
  if (!other.gameObject()->compareTag("Player")) return;
  for (tv::GameObject* c : tv::live(children)) c->setActive(true);
}
