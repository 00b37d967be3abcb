/*
 * Moves a joint around its starting place on three noise tracks, each begun at a random point so
 * that joints differ.
 */
#include "opposition/bossBall_joints.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(bossBall_joints) { r.field("movementRange", &bossBall_joints::movementRange); }

void bossBall_joints::start() {
  tv::Random& rnd = engine().random();
  origLP = transform()->localPosition();
  nX = rnd.range(0.0f, 10.0f);
  nY = rnd.range(0.0f, 10.0f);
  nZ = rnd.range(0.0f, 10.0f);
}

void bossBall_joints::update() {
  const float dt = engine().time().deltaTime();
  nX += nInc * dt;
  nY += nInc * dt;
  nZ += nInc * dt;
  using tv::noise::perlin;
  // Subtracting 0.5 centres the noise: a value of 0.75 with range 3 shifts x by 0.75 but y by only
  // 0.15.
  noisePos = tv::Vec3((perlin(nX, 0) - 0.5f) * movementRange, (perlin(nY, 0) - 0.5f) * movementRange / 5,
                      (perlin(0, nZ) - 0.5f) * movementRange);
  transform()->setLocalPosition(origLP + noisePos);
}
