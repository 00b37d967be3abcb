/*
 * Passes contacts between a wire node and the avatar on to the parent wire and to the avatar
 * itself.
 */
#include "opposition/WireChildren.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"
#include "opposition/WireScript.h"

TOVIKA_COMPONENT(WireChildren) {}

namespace {
CubeMover* avatarOf(const tv::Collision& c) {
  tv::GameObject* go = c.gameObject;
  // The touched collider may be an untagged part of the avatar; its rigid body then leads to the
  // tagged object.
  if (go && !go->compareTag("Player") && c.rigidbody) go = c.rigidbody->gameObject();
  return go && go->compareTag("Player") ? go->getComponent<CubeMover>() : nullptr;
}
}  // namespace

void WireChildren::awake() {
  if (tv::Transform* p = transform()->parent()) wireScript = p->gameObject()->getComponent<WireScript>();
}

void WireChildren::onCollisionStay(const tv::Collision& c) {
  CubeMover* avatar = avatarOf(c);
  if (!avatar) return;
  // A coin toss per step makes the wire's arcs leap to the avatar and back.
  if (WireScript* w = wireScript.get()) w->playerShocked = engine().random().value() < 0.5f;
  avatar->Electrocute();
}

void WireChildren::onCollisionExit(const tv::Collision& c) {
  CubeMover* avatar = avatarOf(c);
  if (!avatar) return;
  if (WireScript* w = wireScript.get()) w->playerShocked = false;
  avatar->SetCoveredMaterial();
}
