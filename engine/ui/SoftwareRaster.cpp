/*
 * Rasterizes tinted, optionally textured quads on the CPU into a texture's RGBA bytes. Each
 * screen-space quad is split into two triangles, and each triangle tests the pixel centres in its
 * clipped bounding box, interpolates the texture coordinates and blends the result over what is
 * there. Quads are taken in list order, so later ones cover earlier ones, and the target is
 * applied once at the end.
 */
#include "engine/ui/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

Color sample(const Texture& t, Vec2 uv) {
  // Texel centres lie at half positions, hence the 0.5. With width 4, u 0.5 gives x 1.5, an even
  // mix of texels 1 and 2; u 0 gives -0.5, so getPixel is also asked for texel -1.
  float x = uv.x * static_cast<float>(t.width()) - 0.5f, y = uv.y * static_cast<float>(t.height()) - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  Color a = t.getPixel(x0, y0), b = t.getPixel(x0 + 1, y0), c = t.getPixel(x0, y0 + 1), d = t.getPixel(x0 + 1, y0 + 1);
  return math::lerp(math::lerp(a, b, fx), math::lerp(c, d, fx), fy);
}

// One triangle, filled by the top-left rule so neighbouring triangles never cover a pixel twice.
void triangle(Texture& dst, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2, const OverlayQuad& q) {
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (std::abs(area) < 1e-6f) return;
  // The edge tests below need a positive area, so a mirrored triangle swaps two corners together
  // with their texture coordinates.
  if (area < 0) {
    std::swap(p1, p2);
    std::swap(t1, t2);
    area = -area;
  }
  float minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
  float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
  if (q.clip.z > 0) {
    minX = std::max(minX, q.clip.x);
    minY = std::max(minY, q.clip.y);
    maxX = std::min(maxX, q.clip.x + q.clip.z);
    maxY = std::min(maxY, q.clip.y + q.clip.w);
  }
  int x0 = std::max(0, static_cast<int>(std::floor(minX))),
      x1 = std::min(dst.width() - 1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY))),
      y1 = std::min(dst.height() - 1, static_cast<int>(std::ceil(maxY)));
  auto edge = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  auto topLeft = [](Vec2 a, Vec2 b) {
    float dy = b.y - a.y, dx = b.x - a.x;
    // Two triangles on either side of an edge walk it in opposite directions, so this holds for
    // one of them and not the other.
    return dy < 0 || (dy == 0 && dx < 0);
  };
  bool tl0 = topLeft(p1, p2), tl1 = topLeft(p2, p0), tl2 = topLeft(p0, p1);
  auto& px = dst.pixels();
  const int W = dst.width();
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (q.clip.z > 0 && (p.x < q.clip.x || p.y < q.clip.y || p.x > q.clip.x + q.clip.z || p.y > q.clip.y + q.clip.w))
        continue;
      float w0 = edge(p1, p2, p), w1 = edge(p2, p0, p), w2 = edge(p0, p1, p);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      // Dividing by the area turns the edge values into corner weights that sum to 1. For (0,0),
      // (10,0), (10,10) and the point (7.5,2.5), the values 25, 50, 25 over 100 give 0.25, 0.5,
      // 0.25.
      w0 /= area;
      w1 /= area;
      w2 /= area;
      Color c = q.color;
      if (q.texture && !q.texture->empty()) c = c * sample(*q.texture, t0 * w0 + t1 * w1 + t2 * w2);
      float a = std::clamp(c.a, 0.0f, 1.0f);
      if (a <= 0) continue;
      uint8_t* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4];
      float dr = d[0] / 255.0f, dg = d[1] / 255.0f, db = d[2] / 255.0f, da = d[3] / 255.0f;
      auto put = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      d[0] = put(c.r * a + dr * (1 - a));
      d[1] = put(c.g * a + dg * (1 - a));
      d[2] = put(c.b * a + db * (1 - a));
      d[3] = put(a + da * (1 - a));
    }
  }
}

}  // namespace

void rasterizeOverlay(const std::vector<OverlayQuad>& quads, Texture& target) {
  if (target.empty()) return;
  for (const OverlayQuad& q : quads) {
    if (q.worldSpace) continue;
    Vec2 p[4], t[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = Vec2(q.corners[i]);
      t[i] = q.uvs[i];
    }
    triangle(target, p[0], p[1], p[2], t[0], t[1], t[2], q);
    triangle(target, p[0], p[2], p[3], t[0], t[2], t[3], q);
  }
  target.apply();
}

}  // namespace tv
