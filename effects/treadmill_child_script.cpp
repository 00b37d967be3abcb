/*
 * Moves along a path shared with the parent script. points_orig_num tells which segment the piece
 * is on and lerpVal how far along it is; update advances both and blends position and heading
 * between the segment's ends. SetPoints has to come before start, which takes the first fraction
 * from the number given, and the parent therefore calls it in awake.
 */
#include "effects/treadmill_child_script.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(treadmill_child_script) {}

void treadmill_child_script::SetPoints(std::shared_ptr<std::vector<tv::Vec3>> p, float num) {
  points = std::move(p);
  points_orig_num = num;
}

// A position of 2.5 starts the piece halfway along segment 2.
void treadmill_child_script::start() { lerpVal = std::fmod(points_orig_num, 1.0f); }

tv::Vec3 treadmill_child_script::CalculateAngle(const std::vector<tv::Vec3>& pts, float num) const {
  const int L = static_cast<int>(pts.size());
  if (L < 2) return tv::Vec3(0);
  const int a = static_cast<int>(std::floor(num));
  // L points make L - 1 segments, so from the last point on there is no next one and the final
  // segment is used.
  tv::Vec3 dir = num < static_cast<float>(L - 1) ? pts[static_cast<size_t>(a + 1)] - pts[static_cast<size_t>(a)]
                                                 : pts[static_cast<size_t>(L - 1)] - pts[static_cast<size_t>(L - 2)];
  return tv::Vec3(0, tv::math::angle(tv::Vec3(1, 0, 0), dir), 0);
}

void treadmill_child_script::update() {
  if (!points || points->size() < 2) return;
  const std::vector<tv::Vec3>& pts = *points;
  const float L = static_cast<float>(pts.size());
  lerpVal += engine().time().deltaTime();
  if (lerpVal >= 1) {
    // Keeps the overshoot, so 1.02 becomes 0.02 and the motion doesn't stutter at a point.
    lerpVal = std::fmod(lerpVal, 1.0f);
    points_orig_num += 1;
  }
  // From the last point back to the start; the progress in the segment carries over.
  if (points_orig_num >= L - 1 || points_orig_num < 0) points_orig_num = 0;
  // After the wrap s is at most L - 2, which keeps s + 1 in range: with 5 points, s ends at 3.
  const int s = static_cast<int>(std::floor(points_orig_num));
  transform()->setLocalPosition(tv::math::lerp(pts[static_cast<size_t>(s)], pts[static_cast<size_t>(s + 1)], lerpVal));
  transform()->setLocalEulerAngles(tv::math::lerp(CalculateAngle(pts, static_cast<float>(s)),
                                                  CalculateAngle(pts, static_cast<float>(s + 1)), lerpVal));
}
