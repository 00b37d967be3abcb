/*
 * Turns collider fields into shapes and keeps the physics server informed of them. The concrete
 * colliders pack their fields into ShapeParams; worldTriangles and containsPoint combine those
 * with the object's current transform through the geom helpers, so they don't depend on the last
 * sync. Enabling registers a collider and disabling takes it out, while setters reach the server
 * through fieldChanged and the entry it handed out.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace tv {

namespace {

// The eight corners of a box in its own frame, then the twelve triangles facing outward.
void appendBox(const Vec3& pos, const Quat& rot, const Vec3& h, std::vector<float>& verts, std::vector<int>& tris) {
  // The list may already hold other shapes: with 24 floats in it the new corners start at index 8.
  int base = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign on x, y and z, so corner 5 is (+x, -y, +z). kTris relies
    // on this numbering.
    Vec3 c((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Vec3 w = pos + rot * c;
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  // Faces wound so that cross(b - a, c - a) points out of the box.
  static const int kTris[36] = {
      0, 2, 1, 1, 2, 3,  // -z
      4, 5, 6, 5, 7, 6,  // +z
      0, 4, 2, 2, 4, 6,  // -x
      1, 3, 5, 3, 7, 5,  // +x
      0, 1, 4, 1, 5, 4,  // -y
      2, 6, 3, 3, 6, 7,  // +y
  };
  for (int i : kTris) tris.push_back(base + i);
}

}  // namespace

RigidBody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, so the nearest body wins. Unlike PhysicsImpl::findBody,
  // this doesn't ask whether the body is registered.
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->getComponent<RigidBody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  std::vector<float> v;
  std::vector<int> t;
  worldTriangles(v, t);
  // A mesh without vertices yields a zero box at the object's position.
  return Bounds::ofPoints(v, transform()->position());
}

Bounds Bounds::ofPoints(const std::vector<float>& v, const Vec3& empty) {
  Bounds b;
  b.min = b.max = empty;
  if (v.size() < 3) return b;
  b.min = b.max = Vec3(v[0], v[1], v[2]);
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec3 p(v[i], v[i + 1], v[i + 2]);
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

void Collider::worldTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
  ShapeParams p = shapeParams();
  Vec3 pos, scale;
  Quat rot;
  geom::colliderPose(*this, p, pos, rot, scale);
  geom::Dims d = geom::dims(p, scale);
  switch (p.shape) {
    case ColliderShape::Box:
      appendBox(pos, rot, d.half, verts, tris);
      break;
    case ColliderShape::Sphere:
      appendBox(pos, rot, Vec3(d.radius), verts, tris);
      break;
    case ColliderShape::Capsule: {
      Vec3 h(d.radius);
      // halfLen leaves out the caps: height 2 and radius 0.5 at scale 1 give halfLen 0.5, so the
      // box reaches 1 along the axis.
      h[d.axis] = d.halfLen + d.radius;
      appendBox(pos, rot, h, verts, tris);
      break;
    }
    case ColliderShape::Mesh: {
      auto* mc = static_cast<const MeshCollider*>(this);
      // Mesh vertices need the whole matrix, as the pose from colliderPose carries no scale.
      Mat4 m = transform()->localToWorld();
      int base = static_cast<int>(verts.size() / 3);
      int n = static_cast<int>(mc->vertices().size());
      for (const Vec3& v : mc->vertices()) {
        Vec3 w(m * Vec4(v, 1.0f));
        verts.insert(verts.end(), {w.x, w.y, w.z});
      }
      const auto& idx = mc->indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Only the bad triangle is dropped. Its vertices stay, which keeps base + idx right for
        // the others.
        if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n)
          continue;
        tris.insert(tris.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
      }
      break;
    }
  }
}

bool Collider::containsPoint(const Vec3& w) const {
  ShapeParams p = shapeParams();
  if (p.shape == ColliderShape::Mesh) return false;
  Vec3 pos, scale;
  Quat rot;
  geom::colliderPose(*this, p, pos, rot, scale);
  geom::Dims d = geom::dims(p, scale);
  // Only position and rotation are undone here, because the dimensions in d already include the
  // scale.
  Vec3 l = glm::inverse(rot) * (w - pos);
  switch (p.shape) {
    case ColliderShape::Box:
      return std::fabs(l.x) < d.half.x && std::fabs(l.y) < d.half.y && std::fabs(l.z) < d.half.z;
    case ColliderShape::Sphere:
      return glm::dot(l, l) < d.radius * d.radius;
    case ColliderShape::Capsule: {
      // Finds the nearest point on the capsule's inner segment. With radius and halfLen 0.5 on the
      // y axis, l = (0.3, 0.8, 0) clamps to 0.5, leaving r = (0.3, 0.3, 0); 0.18 is below 0.25, so
      // it is inside.
      float a = std::clamp(l[d.axis], -d.halfLen, d.halfLen);
      Vec3 q(0);
      q[d.axis] = a;
      Vec3 r = l - q;
      return glm::dot(r, r) < d.radius * d.radius;
    }
    default:
      return false;
  }
}

void Collider::onEnable() {
  // With no server yet this does nothing; Physics::install later picks up colliders that are
  // already enabled.
  if (auto* p = engine().service<Physics>()) p->addCollider(this);
}

void Collider::onDisable() {
  if (auto* p = engine().service<Physics>()) p->removeCollider(this);
}

void Collider::fieldChanged() {
  // An unregistered collider has no entry and needs no notice, since registering reads its fields
  // afresh.
  if (entry_) entry_->transformChanged();
}

ShapeParams BoxCollider::shapeParams() const {
  ShapeParams p;
  p.shape = ColliderShape::Box;
  p.center = center_;
  p.size = size_;
  return p;
}

ShapeParams SphereCollider::shapeParams() const {
  ShapeParams p;
  p.shape = ColliderShape::Sphere;
  p.center = center_;
  p.radius = radius_;
  return p;
}

ShapeParams CapsuleCollider::shapeParams() const {
  ShapeParams p;
  p.shape = ColliderShape::Capsule;
  p.center = center_;
  p.radius = radius_;
  p.height = height_;
  p.direction = direction_;
  return p;
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // ShapeParams carries this number instead of the vertices, so without the increment a new mesh
  // would compare equal to the old one.
  ++version_;
  fieldChanged();
}

ShapeParams MeshCollider::shapeParams() const {
  ShapeParams p;
  p.shape = ColliderShape::Mesh;
  p.meshVersion = version_;
  p.convex = convex_;
  return p;
}

}  // namespace tv
