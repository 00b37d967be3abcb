/*
 * Derives yaw from total game time instead of adding steps, so uneven frames cannot make it drift;
 * pitch and roll are read back and kept.
 */
#include "effects/Spin_TiltBrushModel.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Spin_TiltBrushModel) {}

void Spin_TiltBrushModel::update() {
  const tv::Vec3 e = transform()->eulerAngles();
  transform()->setEulerAngles(tv::Vec3(e.x, 20 * static_cast<float>(engine().time().time()), e.z));
}
