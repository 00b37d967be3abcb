/*
 * Starts at a random yaw and adds 50 to 100 degrees a second, scaled by frame time, which averages
 * out near 75.
 */
#include "effects/dance_turret.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(dance_turret) {}

void dance_turret::start() { yAngle = engine().random().range(0.0f, 360.0f); }

void dance_turret::update() {
  speed = engine().random().range(50.0f, 100.0f);
  yAngle += engine().time().deltaTime() * speed;
  transform()->setLocalEulerAngles(tv::Vec3(0, yAngle, 0));
}
