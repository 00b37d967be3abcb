/*
 * Keeps its own running angle instead of reading the transform back; one speed, 500 to 1000
 * degrees a second, is drawn at start and kept.
 */
#include "effects/TapeStorage_Spin.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(TapeStorage_Spin) {}

void TapeStorage_Spin::start() {
  angle = tv::Vec3(0, 90, 90);
  speed = engine().random().range(500.0f, 1000.0f);
}

void TapeStorage_Spin::update() {
  transform()->setLocalEulerAngles(angle);
  angle.x += speed * engine().time().deltaTime();
}
