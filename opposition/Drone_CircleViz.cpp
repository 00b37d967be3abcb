/*
 * Lays a line renderer's points around a horizontal circle once at start; later changes to the
 * fields do not move it.
 */
#include "opposition/Drone_CircleViz.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Drone_CircleViz) {
  r.field("vertCount", &Drone_CircleViz::vertCount);
  r.field("radius", &Drone_CircleViz::radius);
  r.field("height", &Drone_CircleViz::height);
}

void Drone_CircleViz::start() {
  lr = getComponent<tv::LineRenderer>();
  tv::LineRenderer* line = lr.get();
  if (!line) {
    engine().log().warn("Drone_CircleViz on " + gameObject()->name + ": no line renderer");
    return;
  }
  line->startColor = line->endColor = tv::Color(0.7f, 0.7f, 0.7f, 0.5f);
  // At least two points keep the divisor n - 1 above zero.
  const int n = std::max(vertCount, 2);
  line->setPositionCount(n);
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 puts the last point on the first: with 24 points, i = 23 gives a full
    // turn.
    const float a = 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n - 1);
    line->setPosition(i, tv::Vec3(std::cos(a) * radius, height, std::sin(a) * radius));
  }
}
