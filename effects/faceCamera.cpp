/*
 * Finds the object tagged MainCamera once at start, then turns toward it on each update while that
 * reference holds.
 */
#include "effects/faceCamera.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(faceCamera) {}

void faceCamera::start() { cam = engine().findWithTag("MainCamera"); }

void faceCamera::update() {
  if (cam) transform()->lookAt(cam->transform());
}
