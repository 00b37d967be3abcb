/*
 * Each update copies the camera's x and z and negates its y: a camera at (3, 2, 5) gives (3, -2,
 * 5).
 */
#include "effects/ReflectionProbe_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(ReflectionProbe_script) {}

void ReflectionProbe_script::start() { mainCam = engine().findWithTag("MainCamera"); }

void ReflectionProbe_script::update() {
  if (!mainCam) return;
  const tv::Vec3 c = mainCam->transform().position();
  transform()->setPosition(tv::Vec3(c.x, -c.y, c.z));
}
