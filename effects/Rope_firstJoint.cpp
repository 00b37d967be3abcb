/*
 * Start draws a separate phase and a swing of up to 10 degrees for each axis, and update advances
 * both phases with game time.
 */
#include "effects/Rope_firstJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Rope_firstJoint) {}

void Rope_firstJoint::start() {
  tv::Random& rng = engine().random();
  xSinVal = rng.value() * 10 * tv::kPi;
  zSinVal = rng.value() * 10 * tv::kPi;
  rest = transform()->localEulerAngles();
  xRange = rng.value() * 10;
  zRange = rng.value() * 10;
}

void Rope_firstJoint::update() {
  const float dt = engine().time().deltaTime();
  xSinVal += dt;
  zSinVal += dt;
  // Adding to the stored rest angles, not the current ones, keeps the sway from drifting.
  transform()->setLocalEulerAngles(rest + tv::Vec3(std::sin(xSinVal) * xRange, 0, std::sin(zSinVal) * zRange));
}
