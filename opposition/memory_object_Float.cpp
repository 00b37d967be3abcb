/*
 * Picks a piece's end pose at the start and moves it there once the boss has a greater x than the
 * piece. start() stores both poses and removes the colliders, update() waits for an active boss,
 * and floatAway() does the moving and finally destroys the object.
 */
#include "opposition/memory_object_Float.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "opposition/BossChase_Trigger.h"

TOVIKA_COMPONENT(memory_object_Float) {}

void memory_object_Float::start() {
  tv::Engine& e = engine();
  tv::Transform& t = *transform();
  startPos = t.position();
  startAngle = t.eulerAngles();
  tv::Random& rng = e.random();
  // The offset is -50 to 0 in x, 0 to 50 in y and -50 to 50 in z, so a piece never drifts towards
  // positive x or below its start.
  randomPos = startPos + rng.range(tv::Vec3(-range, 0.0f, -range), tv::Vec3(0.0f, range, range));
  randomAngle = rng.onUnitSphere() * 360.0f;
  utility_obj = e.findWithTag("Utility");
  if (tv::GameObject* trig = e.findWithTag("BossTrigger"))
    if (BossChase_Trigger* bt = trig->getComponent<BossChase_Trigger>()) boss_obj = bt->boss;
  // It no longer blocks anything.
  for (tv::Collider* c : gameObject()->getComponents<tv::Collider>()) e.destroy(c);
}

void memory_object_Float::update() {
  // A level without a chase boss leaves its furniture where it stands.
  tv::GameObject* b = boss_obj.get();
  if (floating || !b || !b->activeInHierarchy()) return;
  if (transform()->position().x < b->transform().position().x) {
    // Set before the routine starts and never cleared, so the float starts only once.
    floating = true;
    startRoutine(floatAway());
  }
}

tv::Routine memory_object_Float::floatAway() {
  // Under "Utility" when there is one, else it stays under its own parent.
  if (tv::GameObject* u = utility_obj.get()) transform()->setParent(&u->transform(), true);
  for (float u = 0; u <= 1; u += kFloatStep) {
    transform()->setPosition(tv::math::lerp(startPos, randomPos, u));
    transform()->setEulerAngles(tv::math::lerp(startAngle, randomAngle, u));
    co_await tv::wait::fixedStep();
  }
  co_await tv::wait::seconds(kLinger);
  engine().destroy(gameObject());
}
