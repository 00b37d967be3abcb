/*
 * Builds a toothed ring in the line renderer once at start, then turns the whole object in
 * fixedUpdate. The spin speed is drawn before the renderer check, so an object without a line
 * still spins.
 */
#include "effects/Line_Draw_TriAngles.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Line_Draw_TriAngles) {
  r.field("largeR", &Line_Draw_TriAngles::largeR);
  r.field("smallR", &Line_Draw_TriAngles::smallR);
  r.field("angleApart", &Line_Draw_TriAngles::angleApart);
  r.field("numPointsLarge", &Line_Draw_TriAngles::numPointsLarge);
  r.field("localSpin", &Line_Draw_TriAngles::localSpin);
}

void Line_Draw_TriAngles::start() {
  spinSpeed = engine().random().range(-0.05f, 0.05f);
  auto* lr = gameObject()->getComponent<tv::LineRenderer>();
  if (!lr) return;
  lr->setWidth(0.05f, 0.05f);
  const int n = numPointsLarge;
  // One tooth would divide by zero when spacing them round the ring.
  if (n < 2) {
    engine().log().warn("Line_Draw_TriAngles on " + gameObject()->name + ": fewer than two teeth, nothing drawn");
    lr->setPositionCount(0);
    return;
  }
  const float alpha = angleApart * tv::kDeg2Rad;
  auto at = [](float a, float r) { return tv::Vec3(std::sin(a), 0, std::cos(a)) * r; };
  // Each tooth takes three points, base, tip and base; the line itself joins one tooth's base to
  // the next.
  lr->setPositionCount(3 * n);
  for (int i = 0; i < n; ++i) {
    // With 12 teeth there are 11 steps of about 32.7 degrees, so tooth 11 lands at 360.
    const float theta = 2 * tv::kPi / static_cast<float>(n - 1) * static_cast<float>(i);
    lr->setPosition(3 * i, at(theta - alpha, smallR));
    lr->setPosition(3 * i + 1, at(theta, largeR));
    lr->setPosition(3 * i + 2, at(theta + alpha, smallR));
  }
}

void Line_Draw_TriAngles::fixedUpdate() {
  if (!localSpin) return;
  spinAngle += spinSpeed;
  // This replaces the whole local rotation: any x or z tilt is lost while spinning.
  transform()->setLocalEulerAngles(tv::Vec3(0, spinAngle, 0));
}
