/*
 * Copies the boss's horizontal position on each update but keeps the marker's own height; without
 * a live boss_obj the marker stays put.
 */
#include "opposition/Boss_Landing_Target.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Boss_Landing_Target) { r.field("boss_obj", &Boss_Landing_Target::boss_obj); }

void Boss_Landing_Target::update() {
  const tv::GameObject* b = boss_obj.get();
  if (!b) return;
  const tv::Vec3 p = b->transform().position();
  transform()->setPosition(tv::Vec3(p.x, transform()->position().y, p.z));
}
