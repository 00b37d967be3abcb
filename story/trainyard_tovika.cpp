/*
 * Loops a walking figure until Start_Levitate twists its joints at random and lifts it, turning,
 * in an endless routine. update keeps running meanwhile; the lift changes only local y, so it
 * doesn't trip the restart.
 */
#include "story/trainyard_tovika.h"

#include <vector>

#include "effects/DecorIdle.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(trainyard_tovika) { r.method("Start_Levitate", &trainyard_tovika::Start_Levitate); }

void trainyard_tovika::update() {
  tv::Vec3 p = transform()->localPosition();
  if (p.x > 0) {
    p.x = kRestartX;
    transform()->setLocalPosition(p);
  }
}

void trainyard_tovika::Start_Levitate() { startRoutine(Levitate()); }

tv::Routine trainyard_tovika::Levitate() {
  // A running animator would write the clip's pose over the twisted joints.
  if (tv::Animator* a = gameObject()->getComponentInChildren<tv::Animator>(true)) a->setEnabled(false);
  tv::Random& rnd = engine().random();
  std::vector<tv::Transform*> all;
  decor::subtree(transform(), all);
  for (tv::Transform* t : all)
    t->setLocalEulerAngles(rnd.range(tv::Vec3(-randomJointAmount), tv::Vec3(randomJointAmount)));
  const tv::Vec3 spin = rnd.onUnitSphere();  // degrees per physics step
  const tv::Vec3 rise(0, rnd.range(0.5f, 2.0f), 0);
  // Read after the twist and then summed here, not read back from the transform, whose Euler
  // angles may return in another form.
  tv::Vec3 angles = transform()->localEulerAngles();
  while (true) {
    co_await tv::wait::fixedStep();
    transform()->setLocalPosition(transform()->localPosition() + rise * engine().time().fixedDeltaTime());
    angles = angles + spin;
    transform()->setLocalEulerAngles(angles);
  }
}
