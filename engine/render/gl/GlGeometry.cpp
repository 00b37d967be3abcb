// Camera-facing strips for lines and trails, and quads for sprites, particles, text and UI.
#include <algorithm>

#include "engine/render/gl/GlRenderer.h"

namespace tv::gl {

// The corners must run around the outline, since the two triangles share the diagonal from corner
// 0 to corner 2. Six unindexed vertices are appended to what the list already holds.
void addQuad(std::vector<Vertex>& out, const Vec3 c[4], const Vec2 uv[4], const Vec4& color) {
  static const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) out.push_back({c[k], Vec3(0, 0, -1), uv[k], color});
}

// The three input lists run in parallel: widths and colours are read at each point's index, so
// neither may be shorter than the points.
void buildStrip(const std::vector<Vec3>& ptsIn, const std::vector<float>& widthsIn, const std::vector<Color>& colorsIn,
                bool loop, bool tile, const Vec3& camPos, const Vec3& camForward, bool ortho,
                std::vector<Vertex>& out) {
  std::vector<Vec3> pts = ptsIn;
  std::vector<float> widths = widthsIn;
  std::vector<Color> colors = colorsIn;
  // Repeating the first point lets the segment loop below draw the closing side like any other.
  if (loop && pts.size() >= 3) {
    pts.push_back(pts.front());
    widths.push_back(widths.front());
    colors.push_back(colors.front());
  }
  const size_t n = pts.size();
  if (n < 2) return;
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + math::distance(pts[i - 1], pts[i]);
  const float total = along.back();
  if (total <= 0) return;  // every point in one place: nothing to see

  // Nearest point on either side that is not in the same place (repeated points add no turn).
  auto neighbour = [&](size_t i, int step) -> const Vec3* {
    long j = static_cast<long>(i) + step;
    const long len = static_cast<long>(n);
    for (long k = 0; k < len; ++k, j += step) {
      if (j < 0 || j >= len) {
        if (!loop) return nullptr;
        // For a square, n is 5 and point 4 repeats point 0: stepping back from 0 lands on 3,
        // stepping on from 4 lands on 1.
        j = step < 0 ? len - 2 : 1;  // the closing point repeats the first
      }
      if (pts[static_cast<size_t>(j)] != pts[i]) return &pts[static_cast<size_t>(j)];
    }
    return nullptr;
  };
  std::vector<Vec3> left(n), right(n);
  std::vector<Vec3> views(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = pts[i];
    const Vec3* prev = neighbour(i, -1);
    const Vec3* next = neighbour(i, 1);
    Vec3 dIn = prev ? math::normalizeSafe(p - *prev) : Vec3(0);
    Vec3 dOut = next ? math::normalizeSafe(*next - p) : Vec3(0);
    Vec3 t = math::normalizeSafe(dIn + dOut);
    // At an exact reversal the two directions cancel out, so one of them stands in for the
    // tangent.
    if (t == Vec3(0)) t = dOut != Vec3(0) ? dOut : dIn;
    Vec3 view = ortho ? -camForward : math::normalizeSafe(camPos - p);
    if (view == Vec3(0)) view = -camForward;
    views[i] = view;
    Vec3 side = math::normalizeSafe(glm::cross(t, view));
    // A line pointing straight at the eye has no sideways direction of its own, so a fixed one is
    // used.
    if (side == Vec3(0)) side = math::normalizeSafe(glm::cross(camForward, Vec3(0, 1, 0)));
    if (side == Vec3(0)) side = Vec3(1, 0, 0);
    // Keep the width of both segments at a corner, without spikes at hairpins.
    float scale = 1;
    Vec3 seg = dIn != Vec3(0) ? dIn : dOut;
    Vec3 segSide = math::normalizeSafe(glm::cross(seg, view));
    // In a right-angle turn seen face on, the dot product is about 0.707 and the half width grows
    // 1.41 times; the 0.5 floor caps growth at double.
    if (segSide != Vec3(0)) scale = 1.0f / std::max(std::abs(glm::dot(side, segSide)), 0.5f);
    float half = std::max(0.0f, widths[i]) * 0.5f * scale;
    left[i] = p + side * half;
    right[i] = p - side * half;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    if (pts[i] == pts[i + 1]) continue;
    // Tiled, u is the distance travelled, so it can pass 1; otherwise it runs from 0 to 1 over the
    // whole strip.
    float u0 = tile ? along[i] : along[i] / total, u1 = tile ? along[i + 1] : along[i + 1] / total;
    Vec4 c0 = colors[i].vec4(), c1 = colors[i + 1].vec4();
    Vertex a{left[i], views[i], Vec2(u0, 1), c0}, b{left[i + 1], views[i + 1], Vec2(u1, 1), c1};
    Vertex c{right[i + 1], views[i + 1], Vec2(u1, 0), c1}, d{right[i], views[i], Vec2(u0, 0), c0};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

}  // namespace tv::gl
