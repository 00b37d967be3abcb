#pragma once
// Colliders: the shapes the physics server collides, triggers and casts rays against. A collider
// registers with the server while it is enabled on an active object. Its shape and trigger flag
// may change at run time through the setters, which tell the server; it picks the change up at
// its next sync, as it does a move of the object or a new layer.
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

// What a collider's size fields come to; a sync of a collider that spoke compares them with the
// ones its shape was built from.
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
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on) { setField(isTrigger_, on); }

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

 protected:
  // A shape field or the trigger flag changed: the server's next sync looks at this collider again.
  void fieldChanged();
  template <class T>
  void setField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    fieldChanged();
  }

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  bool isTrigger_ = false;
  PhysicsEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c) { setField(center_, c); }
  Vec3 size() const { return size_; }
  void setSize(const Vec3& s) { setField(size_, s); }
  ShapeParams shapeParams() const override;

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c) { setField(center_, c); }
  float radius() const { return radius_; }
  void setRadius(float r) { setField(radius_, r); }
  ShapeParams shapeParams() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c) { setField(center_, c); }
  float radius() const { return radius_; }
  void setRadius(float r) { setField(radius_, r); }
  float height() const { return height_; }  // including both caps
  void setHeight(float h) { setField(height_, h); }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int axis) { setField(direction_, axis); }
  ShapeParams shapeParams() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle list of its own. Triangles face the side that cross(b - a, c - a) points to; rays
// meet only their front faces. A non-convex mesh never moves with a dynamic body (its hull does).
class MeshCollider : public Collider {
 public:
  bool convex() const { return convex_; }
  void setConvex(bool on) { setField(convex_, on); }
  void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  uint64_t meshVersion() const { return version_; }
  ShapeParams shapeParams() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  uint64_t version_ = 0;
  bool convex_ = false;
};

}  // namespace tv
