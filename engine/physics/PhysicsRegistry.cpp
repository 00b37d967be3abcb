// Scene names and fields of the physics components.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"

// Binds scene field names to the physics components, one block per type. Colliders are read and
// written through getter and setter pairs, the rigid body through plain member pointers. Mesh data
// has its own readers, because vertices and triangles arrive under separate keys but enter the
// collider through one setMesh call.
TOVIKA_COMPONENT_NAMED(tv::BoxCollider, BoxCollider) {
  r.field("isTrigger", &tv::BoxCollider::isTrigger, &tv::BoxCollider::setIsTrigger);
  r.field("center", &tv::BoxCollider::center, &tv::BoxCollider::setCenter);
  r.field("size", &tv::BoxCollider::size, &tv::BoxCollider::setSize);
}

TOVIKA_COMPONENT_NAMED(tv::SphereCollider, SphereCollider) {
  r.field("isTrigger", &tv::SphereCollider::isTrigger, &tv::SphereCollider::setIsTrigger);
  r.field("center", &tv::SphereCollider::center, &tv::SphereCollider::setCenter);
  r.field("radius", &tv::SphereCollider::radius, &tv::SphereCollider::setRadius);
}

TOVIKA_COMPONENT_NAMED(tv::CapsuleCollider, CapsuleCollider) {
  r.field("isTrigger", &tv::CapsuleCollider::isTrigger, &tv::CapsuleCollider::setIsTrigger);
  r.field("center", &tv::CapsuleCollider::center, &tv::CapsuleCollider::setCenter);
  r.field("radius", &tv::CapsuleCollider::radius, &tv::CapsuleCollider::setRadius);
  r.field("height", &tv::CapsuleCollider::height, &tv::CapsuleCollider::setHeight);
  r.field("direction", &tv::CapsuleCollider::direction, &tv::CapsuleCollider::setDirection);
}

TOVIKA_COMPONENT_NAMED(tv::MeshCollider, MeshCollider) {
  r.field("isTrigger", &tv::MeshCollider::isTrigger, &tv::MeshCollider::setIsTrigger);
  r.field("convex", &tv::MeshCollider::convex, &tv::MeshCollider::setConvex);
  // "vertices": [[x, y, z], ...], "triangles": [i, j, k, ...]
  r.custom("vertices", [](tv::MeshCollider& m, const tv::Json& j, tv::BindContext& ctx) {
    std::vector<tv::Vec3> v;
    // A value that cannot be read ends here, before setMesh, so the collider keeps the mesh it
    // had.
    if (!tv::FieldCodec<std::vector<tv::Vec3>>::read(j, v, ctx)) return false;
    // The present triangles are passed along, so the two keys may come in either order; buildShape
    // checks indices against vertices later.
    m.setMesh(std::move(v), m.indices());
    return true;
  });
  r.custom("triangles", [](tv::MeshCollider& m, const tv::Json& j, tv::BindContext& ctx) {
    std::vector<int> t;
    if (!tv::FieldCodec<std::vector<int>>::read(j, t, ctx)) return false;
    m.setMesh(m.vertices(), std::move(t));
    return true;
  });
  // Copies (templates, clones) keep the triangle list.
  tv::ComponentRegistry::global().add("MeshCollider").copyWhole = [](const tv::Component& src) {
    auto c = std::make_unique<tv::MeshCollider>();
    tv::setTypeName(*c, "MeshCollider");
    // The cast is unchecked: it relies on this hook being registered for MeshCollider alone.
    const auto& s = static_cast<const tv::MeshCollider&>(src);
    c->setMesh(s.vertices(), s.indices());
    return std::unique_ptr<tv::Component>(std::move(c));
  };
}

TOVIKA_COMPONENT_NAMED(tv::RigidBody, RigidBody) {
  // No setter runs when these members change. syncBody finds a new mass, constraint or gravity
  // setting by comparing it with the value last applied, and step reads the drags afresh.
  r.field("mass", &tv::RigidBody::mass);
  r.field("drag", &tv::RigidBody::drag);
  r.field("angularDrag", &tv::RigidBody::angularDrag);
  r.field("useGravity", &tv::RigidBody::useGravity);
  r.field("isKinematic", &tv::RigidBody::isKinematic);
  r.field("detectCollisions", &tv::RigidBody::detectCollisions);
  r.field("constraints", &tv::RigidBody::constraints);
}
