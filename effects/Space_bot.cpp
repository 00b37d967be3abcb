/*
 * Update swings the two arms and the body on sine waves whose phases grow with game time, then
 * turns the whole object towards the main camera if one was found. The arms start from separate
 * random phases, so they seldom move in step.
 */
#include "effects/Space_bot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Space_bot) {
  r.field("armL", &Space_bot::armL);
  r.field("armR", &Space_bot::armR);
  r.field("body", &Space_bot::body);
  r.field("speedMult", &Space_bot::speedMult);
  r.field("rotMult", &Space_bot::rotMult);
}

void Space_bot::start() {
  noiseArmL = static_cast<float>(engine().random().range(0, 50));
  noiseArmR = static_cast<float>(engine().random().range(50, 100));
  cam = engine().findWithTag("MainCamera");
}

void Space_bot::UpdateArmAngle(float timeDif) {
  noiseArmL += timeDif * 2;
  noiseArmR += timeDif * 2;
  for (auto [arm, v] : {std::pair{armL.get(), noiseArmL}, std::pair{armR.get(), noiseArmR}}) {
    tv::Vec3 e = arm->transform().localEulerAngles();
    // The sine is mapped from -1..1 to 0..1 and then to -50..50 degrees, so a sine of 0.5 gives
    // 0.75 and 25 degrees.
    e.z = tv::math::lerp(-50.0f, 50.0f, std::sin(v) * 0.5f + 0.5f);
    arm->transform().setLocalEulerAngles(e);
  }
}

void Space_bot::update() {
  // UpdateArmAngle uses both arms without checking them, so this test must come first.
  if (idle.missing(*this, armL && armR && body, "Space_bot", "arms or body")) return;
  const float dt = engine().time().deltaTime();
  UpdateArmAngle(dt * speedMult);
  yAngleSinVal += dt * rotMult;
  body->transform().setLocalEulerAngles(tv::Vec3(0, std::sin(yAngleSinVal) * 30, 0));
  if (cam) transform()->lookAt(cam->transform());
}
