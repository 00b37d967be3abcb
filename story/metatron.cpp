/*
 * Works out a drifting start and a final place for one dot, and offers the moves between them.
 * start() derives both from screen pixels; MoveAround() orbits the dot and saves its position as
 * startPos, so MoveDotsToEnd() blends from wherever the drift left it. DrawDotsToOthers() draws
 * from current positions, so it belongs after the move. A distance of zero selects the centre dot,
 * which does not orbit but pulses in update().
 */
#include "story/metatron.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(metatron) {
  r.field("cam", &metatron::cam);
  r.field("distance", &metatron::distance);
  r.field("angle", &metatron::angle);
  r.field("speedMagnitude", &metatron::speedMagnitude);
}

tv::Vec3 metatron::ScreenToWorld(float x, float y) const {
  // Without a camera the pixel values serve directly as world coordinates.
  return cam ? cam->screenToWorldPoint(tv::Vec3(x, y, kDepth)) : tv::Vec3(x, y, kDepth);
}

void metatron::start() {
  dots.clear();
  // Siblings with "dot" in their name are collected, this object included if its own name matches;
  // that line then has no length.
  if (tv::Transform* parent = transform()->parent())
    for (tv::Transform* c : parent->children())
      if (c->gameObject()->name.find("dot") != std::string::npos) dots.emplace_back(c->gameObject());
  if (!lr) lr = gameObject()->getComponent<tv::LineRenderer>();
  const float W = cam ? static_cast<float>(cam->pixelWidth()) : kLayoutWidth;
  const float H = cam ? static_cast<float>(cam->pixelHeight()) : kLayoutWidth;
  tv::Random& rng = engine().random();
  // Start and pivot are drawn separately from the middle of the screen: pixels 120 to 280 on a
  // side of 400.
  startPos = ScreenToWorld(rng.range(0.3f * W, 0.7f * W), rng.range(0.3f * H, 0.7f * H));
  rotatePos = ScreenToWorld(rng.range(0.3f * W, 0.7f * W), rng.range(0.3f * H, 0.7f * H));
  rotateDistance = tv::math::distance(startPos, rotatePos);
  // This rescales the field itself, so a second start() would scale it again. On a screen 800
  // wide, 100 becomes 200.
  distance *= W / kLayoutWidth;
  randomMovingDist = rng.insideUnitSphere() * rotateDistance;
  // Halved as integers, so the centre is a whole pixel: 401 gives 200.
  const float cx = static_cast<float>(static_cast<int>(W) / 2), cy = static_cast<float>(static_cast<int>(H) / 2);
  if (distance != 0) {
    const float a = angle * tv::kDeg2Rad;
    // Polar to screen coordinates: angle 90 with a scaled distance of 100 lies 100 pixels from the
    // centre along y.
    endPos = ScreenToWorld(std::cos(a) * distance + cx, std::sin(a) * distance + cy);
  } else {
    startPos = endPos = ScreenToWorld(cx, cy);
    randomMovingDist = tv::Vec3(0);
    if (transform()->childCount() > 0) sr = transform()->child(0)->gameObject()->getComponent<tv::SpriteRenderer>();
  }
  // Two points for each dot, matching the indices 2k and 2k + 1 written by DrawDotsToOthers().
  if (lr) lr->setPositionCount(static_cast<int>(2 * dots.size()));
}

void metatron::update() {
  if (distance != 0 || transform()->childCount() == 0) return;
  tv::Transform* pulse = transform()->child(0);
  if (cam) pulse->lookAt(cam->transform()->position());
  const float t = static_cast<float>(engine().time().time());
  // Grey swings between 0.25 and 0.55 and the scale below between 3.5 and 5.5 on the same sine, so
  // size and brightness peak together, about 1.6 times a second.
  const float g = 0.4f + 0.15f * std::sin(10 * t);
  if (sr) sr->color = tv::Color(g, g, g, 1);
  const float s = 4.5f + std::sin(10 * t);
  pulse->setLocalScale(tv::Vec3(s, s, 1));
}

void metatron::MoveDotsToEnd(float lerpValue) { transform()->setPosition(tv::math::lerp(startPos, endPos, lerpValue)); }

void metatron::DrawDotsToOthers(float lerpValue) {
  if (!lr) return;
  const tv::Vec3 own = transform()->position();
  tv::Random& rng = engine().random();
  for (size_t k = 0; k < dots.size(); ++k) {
    // A missing dot, or one skipped by the flicker, keeps both ends here, so its line vanishes
    // without changing the point count. Below 0.9 about 30 percent are skipped per call.
    tv::Vec3 far = own;
    if (dots[k]) {
      const tv::Vec3 toward = tv::math::lerp(own, dots[k]->transform().position(), lerpValue);
      // Until the figure has nearly gathered, each line flickers.
      if (lerpValue >= 0.9f || rng.value() > 0.3f) far = toward;
    }
    // Returning to this dot before each far end makes the continuous line a star, not a chain
    // through the dots.
    lr->setPosition(static_cast<int>(2 * k), own);
    lr->setPosition(static_cast<int>(2 * k + 1), far);
  }
  lr->startColor = lr->endColor = tv::Color(1, 1, 1, lerpValue);
}

void metatron::MoveAround() {
  // randomMovingDist is used as the rotation axis; the centre dot's is zero, so it is not turned.
  if (tv::math::magnitude(randomMovingDist) > 0)
    transform()->rotateAround(rotatePos, randomMovingDist, speedMagnitude * engine().time().deltaTime());
  startPos = transform()->position();
}
