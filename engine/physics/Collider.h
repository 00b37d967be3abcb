#pragma once
// Colliders: the shapes the physics server collides, triggers and casts rays against. A collider
// registers with the server while it is enabled on an active object; its fields may change at
// run time (size, trigger flag) and the server picks the change up at its next sync.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

class RigidBody;
struct PhysicsEntry;

// World-space axis-aligned box.
struct Bounds {
  Vec3 min{0}, max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  // The box around packed x, y, z coordinates; a zero box at `empty` when there are none.
  static Bounds ofPoints(const std::vector<float>& xyz, const Vec3& empty = Vec3(0));
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// What a collider's size fields come to, compared each sync to notice changes.
struct ShapeParams {
  ColliderShape shape = ColliderShape::Box;
  Vec3 center{0};
  Vec3 size{1};         // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, whole length including the caps
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  uint64_t meshVersion = 0;
  bool convex = false;
  bool operator==(const ShapeParams&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  // The body this collider moves with: on its own object or the nearest parent.
  RigidBody* attachedRigidbody() const;
  // World bounds of the shape as it stands now (from the transform, not the last sync).
  Bounds bounds() const;
  // The shape's triangles in world space (boxes, spheres and capsules as their boxes); used by
  // the navigation bake. Appends to the lists; indices are relative to verts/3 on entry.
  void worldTriangles(std::vector<float>& verts, std::vector<int>& tris) const;
  // True when the point lies strictly inside the shape (a ray from there does not hit it).
  bool containsPoint(const Vec3& worldPoint) const;

  virtual ShapeParams shapeParams() const = 0;

  void onEnable() override;
  void onDisable() override;

  PhysicsEntry* physicsEntry() const { return entry_; }

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  PhysicsEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};
  ShapeParams shapeParams() const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  ShapeParams shapeParams() const override;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;   // including both caps
  int direction = 1;  // 0 x, 1 y, 2 z
  ShapeParams shapeParams() const override;
};

// A triangle list of its own. Triangles face the side that cross(b - a, c - a) points to; rays
// meet only their front faces. A non-convex mesh never moves with a dynamic body (its hull does).
class MeshCollider : public Collider {
 public:
  bool convex = false;
  void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  uint64_t meshVersion() const { return version_; }
  ShapeParams shapeParams() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  uint64_t version_ = 0;
};

}  // namespace tv
