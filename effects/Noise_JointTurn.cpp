/*
 * Samples Perlin noise over time to set the local angles of a joint. Start picks a noise offset
 * per axis and reads the current angles; update recomputes the enabled axes and writes all three.
 */
#include "effects/Noise_JointTurn.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Noise_JointTurn) {
  r.field("xTurn", &Noise_JointTurn::xTurn);
  r.field("yTurn", &Noise_JointTurn::yTurn);
  r.field("zTurn", &Noise_JointTurn::zTurn);
  r.field("xRange", &Noise_JointTurn::xRange);
  r.field("yRange", &Noise_JointTurn::yRange);
  r.field("zRange", &Noise_JointTurn::zRange);
  r.field("startX", &Noise_JointTurn::startX);
  r.field("startY", &Noise_JointTurn::startY);
  r.field("startZ", &Noise_JointTurn::startZ);
  r.field("speedMult", &Noise_JointTurn::speedMult);
  r.field("overallAmplitude", &Noise_JointTurn::overallAmplitude);
}

void Noise_JointTurn::start() {
  tv::Random& rng = engine().random();
  // Separate offsets make the axes read different stretches of the noise, so they do not turn in
  // unison.
  randomX = rng.range(-10.0f, 10.0f);
  randomY = rng.range(-10.0f, 10.0f);
  randomZ = rng.range(-10.0f, 10.0f);
  // An axis that is switched off keeps the angle read here, not its start field.
  const tv::Vec3 e = transform()->localEulerAngles();
  x = e.x;
  y = e.y;
  z = e.z;
}

void Noise_JointTurn::update() {
  const float t = static_cast<float>(engine().time().time()) * speedMult;
  auto turn = [&](float random, float range, float start) {
    // Subtracting 0.5 centres the noise on the start angle: noise 0.75, range 40, amplitude 1 and
    // start 10 give 20 degrees.
    return (tv::noise::perlin(random + t, 0) - 0.5f) * range * overallAmplitude + start;
  };
  if (xTurn) x = turn(randomX, xRange, startX);
  if (yTurn) y = turn(randomY, yRange, startY);
  if (zTurn) z = turn(randomZ, zRange, startZ);
  transform()->setLocalEulerAngles(tv::Vec3(x, y, z));
}
