/*
 * Redraws a line renderer a pair of points at a time on a timer, with random brightness, to give
 * flickering beams. All points start at the origin, so pairs not yet reached have no length.
 */
#include "opposition/Drone_ExtraViz.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Drone_ExtraViz) {
  r.field("lr", &Drone_ExtraViz::lr);
  r.field("updateThresh", &Drone_ExtraViz::updateThresh);
}

void Drone_ExtraViz::start() {
  rng.setSeed(static_cast<uint64_t>(engine().random().range(0, 0x7fffffff)));
  if (!lr) lr = getComponent<tv::LineRenderer>();
  tv::LineRenderer* line = lr.get();
  if (!line) {
    engine().log().warn("Drone_ExtraViz on " + gameObject()->name + ": no line renderer");
    return;
  }
  line->setPositionCount(kPoints);
  line->setWidth(0.02f, 0.02f);
  line->startColor = line->endColor = tv::Color(1, 1, 1, 0.3f);
  for (int i = 0; i < kPoints; ++i) line->setPosition(i, tv::Vec3(0));
}

void Drone_ExtraViz::update() {
  tv::LineRenderer* line = lr.get();
  if (!line) return;
  lineUpdateTimer += engine().time().deltaTime();
  // The timer restarts from zero instead of carrying the excess, so a long frame still redraws at
  // most one pair.
  if (lineUpdateTimer <= updateThresh) return;
  lineUpdateTimer = 0;
  lineNum += 1;
  line->startColor = tv::Color(1, 1, 1, rng.range(0.0f, 1.0f) * 0.3f);
  line->endColor = tv::Color(1, 1, 1, rng.range(0.0f, 1.0f) * 0.3f);
  const float r = rng.range(2.0f, radiusMax);
  // The colours above have already changed on this wrapping tick; just the points are left alone.
  if (lineNum >= kPoints / 2) {
    lineNum = 0;
    return;
  }
  const float b = rng.range(0.0f, 1.0f) * 2 * tv::kPi;
  // Pair 3, for example, writes points 6 and 7.
  line->setPosition(2 * lineNum, tv::Vec3(0));
  line->setPosition(2 * lineNum + 1, tv::Vec3(r * std::sin(b), -10, r * std::cos(b)));
}
