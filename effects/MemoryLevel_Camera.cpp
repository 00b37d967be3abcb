/*
 * Drives the two fisheye strengths from separate sine phases. Both phases advance at the same
 * rate, so the random gap chosen at start stays constant.
 */
#include "effects/MemoryLevel_Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(MemoryLevel_Camera) {}

void MemoryLevel_Camera::start() {
  fishEye_comp = gameObject()->getComponent<tv::FisheyeEffect>();
  x = engine().random().range(0.0f, 10.0f);
  y = engine().random().range(0.0f, 10.0f);
  if (!fishEye_comp) engine().log().warn("MemoryLevel_Camera on " + gameObject()->name + ": no fisheye beside it");
}

void MemoryLevel_Camera::update() {
  const float dt = engine().time().deltaTime();
  x += dt;
  y += dt;
  if (!fishEye_comp) return;
  // Adding 0.15 to a swing of 0.15 keeps the strength between 0 and 0.3, never negative.
  fishEye_comp->strengthX = 0.15f * std::sin(x) + 0.15f;
  fishEye_comp->strengthY = 0.15f * std::sin(y) + 0.15f;
}
