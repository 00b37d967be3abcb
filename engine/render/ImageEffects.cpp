#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <cmath>

namespace tv {

float BloomEffect::glowThreshold() const { return std::pow(std::max(threshold, 0.0f), 1.0f / 6.0f); }
float BloomEffect::glowWeight() const { return std::max(0.0f, intensity) * 0.28f; }

float ColorCurvesEffect::evaluate(const std::vector<Vec2>& curve, float x) {
  if (curve.empty()) return x;
  // Points may come in any order from a scene; the curve runs through them left to right.
  std::vector<Vec2> pts = curve;
  std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
  if (x <= pts.front().x) return pts.front().y;
  if (x >= pts.back().x) return pts.back().y;
  for (size_t i = 1; i < pts.size(); ++i) {
    if (x <= pts[i].x) {
      float span = pts[i].x - pts[i - 1].x;
      float t = span > 0 ? (x - pts[i - 1].x) / span : 1;
      return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t;
    }
  }
  return pts.back().y;
}

}  // namespace tv
