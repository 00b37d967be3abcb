#include "engine/render/Overlay.h"

#include <algorithm>
#include <cmath>

namespace tv {

bool solidColour(const OverlayQuad& q) { return !q.worldSpace && !q.texture && q.color.a >= 1; }

namespace {

// Whole pixels, half-open.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  bool contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
  PixelRect meet(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

bool clipped(const OverlayQuad& q) { return q.clip.z > 0 && q.clip.w > 0; }

// An unturned rectangle: the bottom corners level, the sides upright, in the corners' order.
bool axisRect(const OverlayQuad& q) {
  const Vec3* c = q.corners;
  return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[0].x < c[1].x &&
         c[0].y < c[3].y;
}

// Every pixel the quad may touch, with a pixel to spare on each side.
PixelRect outer(const OverlayQuad& q) {
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const Vec3& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  auto lo = [](float v) { return static_cast<int>(std::floor(v)) - 1; };
  auto hi = [](float v) { return static_cast<int>(std::ceil(v)) + 1; };
  PixelRect r{lo(minX), lo(minY), hi(maxX), hi(maxY)};
  if (clipped(q)) r = r.meet({lo(q.clip.x), lo(q.clip.y), hi(q.clip.x + q.clip.z), hi(q.clip.y + q.clip.w)});
  return r;
}

// An untextured, fully opaque, unturned screen-space rectangle: what can hide what lies under it.
bool plainOpaque(const OverlayQuad& q) { return solidColour(q) && axisRect(q); }

// The pixels a plain opaque rectangle surely covers (a pixel kept back on each side), or empty.
PixelRect inner(const OverlayQuad& q) {
  if (!plainOpaque(q)) return {};
  auto lo = [](float v) { return static_cast<int>(std::floor(v)) + 1; };
  auto hi = [](float v) { return static_cast<int>(std::ceil(v)) - 1; };
  PixelRect r{lo(q.corners[0].x), lo(q.corners[0].y), hi(q.corners[2].x), hi(q.corners[2].y)};
  if (clipped(q)) r = r.meet({lo(q.clip.x), lo(q.clip.y), hi(q.clip.x + q.clip.z), hi(q.clip.y + q.clip.w)});
  return r;
}

OverlayQuad piece(const OverlayQuad& q, float x0, float y0, float x1, float y1) {
  OverlayQuad p = q;
  p.corners[0] = Vec3(x0, y0, q.corners[0].z);
  p.corners[1] = Vec3(x1, y0, q.corners[1].z);
  p.corners[2] = Vec3(x1, y1, q.corners[2].z);
  p.corners[3] = Vec3(x0, y1, q.corners[3].z);
  return p;
}

// A cut is worth its extra quads only when it spares this many blended pixels.
constexpr long kMinCut = 4096;
constexpr size_t kMaxCovers = 64;

}  // namespace

Vec4 opaqueCover(const OverlayQuad& q) {
  const PixelRect r = inner(q);
  if (r.empty()) return Vec4(0);
  return Vec4(static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1), static_cast<float>(r.y1));
}

void uncoveredRects(int w, int h, const std::vector<Vec4>& covers, std::vector<Vec4>& out, std::vector<Vec4>& next,
                    size_t maxPieces) {
  out.clear();
  if (w <= 0 || h <= 0) return;
  out.emplace_back(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  for (const Vec4& c : covers) {
    if (c.x >= c.z || c.y >= c.w) continue;
    next.clear();
    for (const Vec4& p : out) {
      const float x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y), x1 = std::min(p.z, c.z), y1 = std::min(p.w, c.w);
      if (x0 >= x1 || y0 >= y1) {
        next.push_back(p);
        continue;
      }
      // Below and above the cover the piece's whole width, beside it only its height.
      if (p.y < y0) next.emplace_back(p.x, p.y, p.z, y0);
      if (y1 < p.w) next.emplace_back(p.x, y1, p.z, p.w);
      if (p.x < x0) next.emplace_back(p.x, y0, x0, y1);
      if (x1 < p.z) next.emplace_back(x1, y0, p.z, y1);
    }
    if (next.size() > maxPieces) break;
    out.swap(next);
  }
}

bool coversScreen(const OverlayQuad& q, int w, int h) {
  if (!plainOpaque(q)) return false;
  // Every pixel centre inside the rectangle (and its clip).
  auto spans = [&](float x0, float y0, float x1, float y1) {
    return x0 < 0.5f && y0 < 0.5f && x1 > static_cast<float>(w) - 0.5f && y1 > static_cast<float>(h) - 0.5f;
  };
  if (!spans(q.corners[0].x, q.corners[0].y, q.corners[2].x, q.corners[2].y)) return false;
  return !clipped(q) || spans(q.clip.x, q.clip.y, q.clip.x + q.clip.z, q.clip.y + q.clip.w);
}

void dropHiddenOverlay(std::vector<OverlayQuad>& quads, std::vector<OverlayQuad>& scratch) {
  // From the top of the list down: what is drawn later covers what was drawn before.
  PixelRect covers[kMaxCovers];
  size_t coverCount = 0;
  auto hidden = [&](const OverlayQuad& q) {
    const PixelRect o = outer(q);
    for (size_t i = 0; i < coverCount; ++i)
      if (covers[i].contains(o)) return true;
    return false;
  };
  scratch.clear();
  for (size_t n = quads.size(); n-- > 0;) {
    const OverlayQuad& q = quads[n];
    if (q.worldSpace) {
      scratch.push_back(q);
      continue;
    }
    if (hidden(q)) continue;
    const PixelRect own = inner(q);
    // A plain rectangle under a cover in part: the strips round the cover, on whole pixels, so
    // every pixel centre outside it is still drawn once.
    const PixelRect* cut = nullptr;
    long cutArea = kMinCut - 1;
    if (!q.texture && axisRect(q)) {
      const PixelRect span = outer(q);
      for (size_t i = 0; i < coverCount; ++i)
        if (const long a = covers[i].meet(span).area(); a > cutArea) cutArea = a, cut = &covers[i];
    }
    if (cut) {
      const float qx0 = q.corners[0].x, qy0 = q.corners[0].y, qx1 = q.corners[2].x, qy1 = q.corners[2].y;
      const float hx0 = std::max(qx0, static_cast<float>(cut->x0)), hx1 = std::min(qx1, static_cast<float>(cut->x1));
      const float hy0 = std::max(qy0, static_cast<float>(cut->y0)), hy1 = std::min(qy1, static_cast<float>(cut->y1));
      OverlayQuad strips[4];
      int count = 0;
      if (hy0 > qy0) strips[count++] = piece(q, qx0, qy0, qx1, hy0);
      if (hy1 < qy1) strips[count++] = piece(q, qx0, hy1, qx1, qy1);
      if (hx0 > qx0) strips[count++] = piece(q, qx0, hy0, hx0, hy1);
      if (hx1 < qx1) strips[count++] = piece(q, hx1, hy0, qx1, hy1);
      for (int i = 0; i < count; ++i)
        if (!hidden(strips[i])) scratch.push_back(strips[i]);
    } else {
      scratch.push_back(q);
    }
    if (own.area() >= kMinCut && coverCount < kMaxCovers) covers[coverCount++] = own;
  }
  std::reverse(scratch.begin(), scratch.end());
  quads.swap(scratch);
}

}  // namespace tv
