/*
 * Places the torch at its anchor and turns it with the avatar on each physics step. start() looks
 * up the avatar; fixedUpdate() advances the sway phase and passes it to TorchAngles(). With no
 * avatar found, the torch stays where it is.
 */
#include "core/flashlightScript.h"

#include <cmath>

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(flashlightScript) {
  r.field("position_anchor", &flashlightScript::position_anchor);
  r.field("sinScale", &flashlightScript::sinScale);
}

tv::Vec3 flashlightScript::TorchAngles(float sinVal, float sinScale, const tv::Vec3& playerEuler, bool alive) {
  if (!alive) return playerEuler;
  return tv::Vec3(0, sinScale * std::sin(sinVal), -105) + playerEuler;
}

void flashlightScript::start() {
  player = engine().findWithTag("Player");
  if (player) cubeMover = player->getComponent<CubeMover>();
}

void flashlightScript::fixedUpdate() {
  tv::GameObject* p = player.get();
  if (!p) return;
  const bool alive = cubeMover && cubeMover->alive;
  // The phase stands still once the avatar is dead, and a missing CubeMover counts as dead.
  if (alive) sinVal += 3 * engine().time().fixedDeltaTime();
  transform()->setEulerAngles(TorchAngles(sinVal, sinScale, p->transform().eulerAngles(), alive));
  if (tv::GameObject* anchor = position_anchor.get()) transform()->setPosition(anchor->transform().position());
}
