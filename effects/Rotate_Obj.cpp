/*
 * Start tips the object 90 degrees on x, and update adds to z: a speed of 10 turns it 1 degree in
 * 0.1 s.
 */
#include "effects/Rotate_Obj.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Rotate_Obj) {}

void Rotate_Obj::start() {
  tv::Random& rng = engine().random();
  speed = rng.range(2.0f, 15.0f);
  transform()->setLocalEulerAngles(tv::Vec3(90, 0, rng.range(0.0f, 360.0f)));
}

void Rotate_Obj::update() {
  tv::Vec3 e = transform()->localEulerAngles();
  e.z += speed * engine().time().deltaTime();
  transform()->setLocalEulerAngles(e);
}
