/*
 * Samples noise at three drifting coordinates for the position, then takes the heading from the
 * move since the last frame. The random starting coordinates give each bird its own path.
 */
#include "effects/bird_script.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(bird_script) {}

void bird_script::start() {
  tv::Random& rng = engine().random();
  x = rng.range(0.0f, 1000.0f);
  y = rng.range(0.0f, 1000.0f);
  z = rng.range(0.0f, 1000.0f);
  lastPos = transform()->localPosition();
}

void bird_script::update() {
  const float dt = engine().time().deltaTime();
  // Noise from 0 to 1 puts x within 20 of the centre, y between 3 and 13 and z within 10.
  const tv::Vec3 p((tv::noise::perlin(x, y) - 0.5f) * 40, (tv::noise::perlin(y, z) - 0.5f) * 10 + 8,
                   (tv::noise::perlin(z, x) - 0.5f) * 20);
  transform()->setLocalPosition(p);
  const tv::Vec3 d = p - lastPos;
  float yaw = transform()->localEulerAngles().y;
  // Closes only a dt share of the gap each frame, about a sixtieth at 60 frames a second, so the
  // turn trails the heading.
  yaw = tv::math::lerp(yaw, std::atan2(d.z, d.x) * tv::kRad2Deg + 90, dt);
  transform()->setLocalEulerAngles(tv::Vec3(0, yaw, 0));
  lastPos = p;
  x += dt / 10;
  y += dt / 10;
  z += dt / 10;
}
