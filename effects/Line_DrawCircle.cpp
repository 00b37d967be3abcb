/*
 * Fills the object's line renderer once at start with a circle in the local xz plane, or logs a
 * warning if there is no renderer. Later changes to the radius have no effect.
 */
#include "effects/Line_DrawCircle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Line_DrawCircle) { r.field("radius", &Line_DrawCircle::radius); }

void Line_DrawCircle::start() {
  auto* lr = gameObject()->getComponent<tv::LineRenderer>();
  if (!lr) {
    engine().log().warn("Line_DrawCircle on " + gameObject()->name + ": no line renderer");
    return;
  }
  // Dividing by 99 gaps, not 100 points, puts the last index at a full turn.
  const float step = 2 * tv::kPi / static_cast<float>(kPoints - 1);  // 0.06346652 in single precision
  lr->setPositionCount(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const float a = static_cast<float>(i) * step;
    lr->setPosition(i, tv::Vec3(radius * std::sin(a), 0, radius * std::cos(a)));
  }
}
