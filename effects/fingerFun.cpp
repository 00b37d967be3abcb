/*
 * Stores the rest angles once, then each update sets rest plus a fresh noise offset, so the
 * twitching can't build up into a lasting turn.
 */
#include "effects/fingerFun.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(fingerFun) {}

void fingerFun::start() {
  rest = transform()->localEulerAngles();
  tv::Random& rng = engine().random();
  // Random starting coordinates keep several fingers from twitching in step.
  nx = rng.value() * 100;
  ny = rng.value() * 100;
  nz = rng.value() * 100;
}

void fingerFun::update() {
  // Subtracting 0.5 centres the noise, so with a range of 25 an axis strays about 12.5 either way.
  const tv::Vec3 offset((tv::noise::perlin(nx, ny) - 0.5f) * range, (tv::noise::perlin(ny, nz) - 0.5f) * range,
                        (tv::noise::perlin(nz, nx) - 0.5f) * range);
  const float step = engine().time().deltaTime() * speedMult;
  nx += step;
  ny += step;
  nz += step;
  transform()->setLocalEulerAngles(rest + offset);
}
