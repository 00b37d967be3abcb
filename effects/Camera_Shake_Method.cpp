#include "effects/Camera_Shake_Method.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Camera_Shake_Method) {}

void Camera_Shake_Method::Shake_Camera_void(float angle_x, float angle_y, float angle_z) {
  startRoutine(shake(tv::Vec3(angle_x, angle_y, angle_z)));
}

tv::Routine Camera_Shake_Method::shake(tv::Vec3 angles) {
  float amount = kAmount;
  for (int i = 0; i < kSteps; ++i) {
    if (i >= kFullSteps) amount *= 0.1f;
    transform()->setEulerAngles(angles + engine().random().insideUnitSphere() * amount);
    co_await tv::wait::fixedStep();
  }
  transform()->setEulerAngles(angles);
}
