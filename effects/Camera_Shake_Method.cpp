/*
 * Sets the angles to the base plus a random offset each physics step, then exactly to the base.
 */
#include "effects/Camera_Shake_Method.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Camera_Shake_Method) {}

void Camera_Shake_Method::Shake_Camera_void(tv::Vec3 angle) { startRoutine(Shake_Camera(angle)); }

tv::Routine Camera_Shake_Method::Shake_Camera(tv::Vec3 angle) {
  float amount = kAmount;
  for (int i = 0; i < kSteps; ++i) {
    // From step 51 a tenth remains each time: 0.3, 0.03, 0.003.
    if (i >= kFullSteps) amount = tv::math::lerp(amount, 0.0f, 0.9f);
    transform()->setEulerAngles(angle + engine().random().insideUnitSphere() * amount);
    co_await tv::wait::fixedStep();
  }
  transform()->setEulerAngles(angle);
}
