/*
 * Turns a wheel about its local y axis by a fixed angle each physics step, from a random starting
 * angle.
 */
#include "opposition/Boss_smallWheelSpin.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Boss_smallWheelSpin) {
  r.field("customSpeed", &Boss_smallWheelSpin::customSpeed);
  r.field("spinSpeed", &Boss_smallWheelSpin::spinSpeed);
}

void Boss_smallWheelSpin::start() {
  tv::Random& rnd = engine().random();
  spinSpeedSave = spinSpeed;
  spinAngle = rnd.range(0.0f, 360.0f);
  spinSpeed = rnd.range(0.0f, 1.0f) > 0.5f ? rnd.range(1.0f, 2.0f) : rnd.range(-2.0f, -1.0f);
  // The random speed is drawn even when it is replaced here, so both settings take the same number
  // of engine draws.
  if (customSpeed) spinSpeed = spinSpeedSave;
}

void Boss_smallWheelSpin::fixedUpdate() {
  spinAngle += spinSpeed;
  transform()->setLocalEulerAngles(tv::Vec3(0, spinAngle, 0));
}
