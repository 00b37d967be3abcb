#pragma once
// Sizes of a collider's shape in world units, shared by the physics server and the nav bake.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace tv::geom {

constexpr float kMinExtent = 1e-4f;

inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// World pose of a collider: its object's rotation and the centre carried through the object's
// matrix. absScale is the object's lossy scale, made positive.
inline void colliderPose(const Collider& c, const ShapeParams& p, Vec3& pos, Quat& rot, Vec3& absScale) {
  const Transform& t = *c.transform();
  Mat4 m = t.localToWorld();
  pos = Vec3(m * Vec4(p.shape == ColliderShape::Mesh ? Vec3(0) : p.center, 1.0f));
  rot = t.rotation();
  Vec3 s = t.lossyScale();
  absScale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

struct Dims {
  Vec3 half{0};
  float radius = 0;
  float halfLen = 0;
  int axis = 1;
  bool valid = true;  // false when a size was not a number
};

inline Dims dims(const ShapeParams& p, const Vec3& absScale) {
  Dims d;
  auto fin = [&](float v) {
    if (!std::isfinite(v)) {
      d.valid = false;
      return 0.0f;
    }
    return std::fabs(v);
  };
  switch (p.shape) {
    case ColliderShape::Box:
      d.half = {std::max(fin(p.size.x) * absScale.x * 0.5f, kMinExtent),
                std::max(fin(p.size.y) * absScale.y * 0.5f, kMinExtent),
                std::max(fin(p.size.z) * absScale.z * 0.5f, kMinExtent)};
      break;
    case ColliderShape::Sphere:
      d.radius = std::max(fin(p.radius) * std::max({absScale.x, absScale.y, absScale.z}), kMinExtent);
      break;
    case ColliderShape::Capsule: {
      int a = (p.direction >= 0 && p.direction <= 2) ? p.direction : 1;
      if (a != p.direction) d.valid = false;
      float along = absScale[a];
      float across = std::max(absScale[(a + 1) % 3], absScale[(a + 2) % 3]);
      d.axis = a;
      d.radius = std::max(fin(p.radius) * across, kMinExtent);
      float h = fin(p.height) * along;
      d.halfLen = std::max(h * 0.5f - d.radius, 0.0f);
      break;
    }
    case ColliderShape::Mesh:
      break;
  }
  return d;
}

}  // namespace tv::geom
