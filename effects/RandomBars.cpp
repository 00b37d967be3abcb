/*
 * The pose is worked out once, on waking: a random start pose is blended with a fixed end pose by
 * the avatar's x position. Without an avatar the bar keeps its scene pose.
 */
#include "effects/RandomBars.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RandomBars) { r.field("range", &RandomBars::range); }

void RandomBars::awake() {
  tv::GameObject* player = engine().findWithTag("Player");
  if (idle.missing(*this, player != nullptr, "RandomBars", "avatar")) return;
  tv::Random& rng = engine().random();
  const float r = range;
  startPos = rng.range(tv::Vec3(-r, -r, -r), tv::Vec3(r, r, r));
  endPos = tv::Vec3(65, 1.5f, 1.5f);
  const int ax = rng.range(0, 360), ay = rng.range(0, 360), az = rng.range(0, 360);  // drawn in order
  startAngle = tv::Vec3(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az));
  endAngle = tv::Vec3(0);
  // An avatar at x = -40 gives 0, x = -9.25 gives 0.5 and x = 21.5 gives 1.
  lerpVal = (player->transform().position().x + 40) / 61.5f;
  transform()->setPosition(tv::math::lerp(startPos, endPos, lerpVal));
  transform()->setEulerAngles(tv::math::lerp(startAngle, endAngle, lerpVal));
}
