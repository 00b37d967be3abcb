/*
 * Switches the listed renderers and colliders with one flag, so the wall's look and its blocking
 * change together.
 */
#include "opposition/Boss_Level_Wall.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Boss_Level_Wall) {
  r.field("mr_group", &Boss_Level_Wall::mr_group);
  r.field("colliders", &Boss_Level_Wall::colliders);
}

void Boss_Level_Wall::start() {
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
}

// Acts on the listed components and leaves this behaviour's own enabled state alone, so it also
// works while the behaviour is disabled.
void Boss_Level_Wall::EnableDisableWall(bool enabool) {
  for (tv::MeshRenderer* m : tv::live(mr_group)) m->setEnabled(enabool);
  for (tv::Collider* c : tv::live(colliders)) c->setEnabled(enabool);
}
