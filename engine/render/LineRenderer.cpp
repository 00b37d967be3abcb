/*
 * Holds the points of lines and trails and derives world-space points and bounds from them. A
 * line's points are set from outside and placed in the world on request, while a trail grows its
 * own list in advance(), which ages, drops and adds points one step at a time. Both bounds widen
 * the points' box by half the larger end width.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace tv {

namespace {
// Starts as a zero-sized box on the first point, so the world's zero point is not pulled in; no
// points give a default box.
BoundingBox boundsOf(const std::vector<Vec3>& pts, float pad) {
  if (pts.empty()) return BoundingBox();
  BoundingBox b(pts[0], Vec3(0));
  for (auto& p : pts) b.encapsulate(p);
  b.extents += Vec3(pad);
  return b;
}
}  // namespace

void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n)), Vec3(0)); }

void LineRenderer::setPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPoints() const {
  // `origin` shifts points only on this path; object-space points go through the transform and
  // ignore it.
  if (useWorldSpace || !transform()) {
    if (origin == Vec3(0)) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(origin + p);
    return out;
  }
  std::vector<Vec3> out;
  out.reserve(positions.size());
  Mat4 m = transform()->localToWorld();
  for (auto& p : positions) out.push_back(Vec3(m * Vec4(p, 1)));
  return out;
}

BoundingBox LineRenderer::worldBounds() const {
  return boundsOf(worldPoints(), std::max(startWidth, endWidth) * widthMultiplier * 0.5f);
}

Vec3 TrailRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::onEnable() {
  Renderer::onEnable();
  // A trail switched back on starts where the object is, not where it was switched off.
  points_.clear();
}

void TrailRenderer::advance(float dt) {
  for (auto& p : points_) p.age += dt;
  float life = std::max(time, 0.0f);
  // remove_if keeps the survivors in order, oldest first; a `time` of 0 or less makes `life` 0 and
  // empties the trail.
  points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age >= life; }),
                points_.end());
  if (!emitting || !transform() || life <= 0) return;
  Vec3 here = transform()->position();
  // The newest point follows the object; a new one is left behind once it moved far enough.
  if (points_.size() >= 2 && math::distance(points_[points_.size() - 2].position, here) < minVertexDistance) {
    points_.back().position = here;
    points_.back().age = 0;
    return;
  }
  // At rest the newest point is refreshed instead of duplicated, which also keeps a lone first
  // point from expiring.
  if (!points_.empty() && points_.back().position == here) {
    points_.back().age = 0;
    return;
  }
  // With minVertexDistance 0.1 and an object going 0, 0.04, 0.08, 0.12: 0.04 is added, slides to
  // 0.08, and stays there when 0.12 is pushed, being 0.12 away from the point at 0.
  points_.push_back({here, 0});
}

BoundingBox TrailRenderer::worldBounds() const {
  std::vector<Vec3> pts;
  pts.reserve(points_.size());
  for (auto& p : points_) pts.push_back(p.position);
  return boundsOf(pts, std::max(startWidth, endWidth) * widthMultiplier * 0.5f);
}

}  // namespace tv
