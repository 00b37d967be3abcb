/*
 * Adds speed times the step length to the world yaw at each fixed step and holds pitch and roll at
 * 0.
 */
#include "opposition/RotateBossParticleSysParent.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RotateBossParticleSysParent) { r.field("speed", &RotateBossParticleSysParent::speed); }

void RotateBossParticleSysParent::fixedUpdate() {
  const float yaw = transform()->eulerAngles().y;
  transform()->setEulerAngles(tv::Vec3(0, yaw + engine().time().fixedDeltaTime() * speed, 0));
}
