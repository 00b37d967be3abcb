// The physics server: building Bullet shapes, and the bodies made from them.
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"

namespace tv {

using physics_detail::entryOf;
using physics_detail::finite;

namespace {

// Turns collider parameters into Bullet shapes and places them in two worlds, one for queries and
// one for simulation. A new shape is posed first, then added to the query world, then given a
// simulation object if it needs one. Solid colliders of a dynamic body get no such object; they
// are joined in one compound that moves as the body. Bullet keeps raw pointers, so objects leave
// their world before they or their shapes are freed. A dynamic body torn down for a shape change
// is marked dirty, and syncBody rebuilds it.
constexpr float kBoxMargin = 0.04f;

}  // namespace

// ---------------------------------------------------------------- shapes and representations

void PhysicsImpl::buildShape(PhysicsEntry& e, const ShapeParams& p, const Vec3& lossyScale) {
  if (e.body && e.body->dynamic) {
    teardownBody(*e.body);  // its compound points at the old shape
    e.body->dirty = true;
  }
  removeSimRep(e);
  if (e.inQuery) qWorld.removeCollisionObject(&e.query);
  e.inQuery = false;
  e.shape.reset();
  e.hull.reset();
  // Freed after the shape, since a concave mesh shape reads its triangles from here.
  e.meshData.reset();
  e.params = p;
  e.scale = lossyScale;
  // Sizes need positive factors, so a scale of (-2, 1, 1) counts as (2, 1, 1). Mesh vertices below
  // use the signed scale and come out mirrored.
  Vec3 s(std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z));
  geom::Dims d = geom::dims(p, s);
  if (!d.valid && !e.warned) {
    engine.log().warnf("physics: collider on \"{}\" has a size that is not usable; it takes the smallest size",
                       e.col->gameObject()->name);
    e.warned = true;
  }
  e.half = d.half;
  e.radius = d.radius;
  e.halfLen = d.halfLen;
  e.axis = d.axis;
  switch (p.shape) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(bt(d.half));
      // The margin lies inside the box, so a thin box needs a smaller one: with a smallest half
      // extent of 0.05 it is 0.025, not 0.04.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({d.half.x, d.half.y, d.half.z})));
      e.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      e.shape = std::make_unique<btSphereShape>(d.radius);
      break;
    case ColliderShape::Capsule:
      // Bullet's capsule height runs between the centres of the end spheres, without the caps:
      // radius 0.5 and halfLen 0.5 pass 1 and stand 2 tall.
      if (d.axis == 0)
        e.shape = std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.halfLen);
      else if (d.axis == 2)
        e.shape = std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.halfLen);
      else
        e.shape = std::make_unique<btCapsuleShape>(d.radius, 2 * d.halfLen);
      break;
    case ColliderShape::Mesh: {
      auto* mc = static_cast<MeshCollider*>(e.col);
      const auto& v = mc->vertices();
      const auto& idx = mc->indices();
      int nv = static_cast<int>(v.size());
      auto mesh = std::make_unique<btTriangleMesh>(true, false);
      bool bad = false;
      // Leftover indices form no triangle: with 7, the loop takes those at 0 and 3 and drops the
      // last index.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        // The range tests come first, so no vertex is read through a bad index.
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv || !finite(v[a]) || !finite(v[b]) ||
            !finite(v[c])) {
          bad = true;
          continue;
        }
        mesh->addTriangle(bt(v[a] * lossyScale), bt(v[b] * lossyScale), bt(v[c] * lossyScale), false);
      }
      if ((bad || idx.size() % 3 != 0) && !e.warned) {
        engine.log().warnf(
            "physics: mesh collider on \"{}\" has triangles that point outside its vertices; they are left out",
            e.col->gameObject()->name);
        e.warned = true;
      }
      // The shape stays null, which keeps the collider out of both worlds.
      if (mesh->getNumTriangles() == 0) break;  // nothing to collide with
      if (p.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p3 : v)
          if (finite(p3)) hull->addPoint(bt(p3 * lossyScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        e.shape = std::move(hull);
      } else {
        auto tri = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
        tri->setMargin(0);
        e.shape = std::move(tri);
      }
      e.meshData = std::move(mesh);
      break;
    }
  }
  // Makes poseEntry write the transform even if nothing moved. It must run before updateSimRep,
  // which places a new object from e.pos and e.rot.
  e.posed = false;
  poseEntry(e);
  readdQuery(e);
  updateSimRep(e);
}

void PhysicsImpl::readdQuery(PhysicsEntry& e) {
  queryChanged(e);
  if (e.inQuery) qWorld.removeCollisionObject(&e.query);
  e.inQuery = false;
  if (!e.shape) return;
  e.query.setCollisionShape(e.shape.get());
  qWorld.addCollisionObject(&e.query, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  e.inQuery = true;
}

void PhysicsImpl::removeSimRep(PhysicsEntry& e) {
  if (!e.sim) return;
  sWorld.removeRigidBody(e.sim.get());
  e.sim.reset();
  e.simMotion.reset();
}

// Triggers and colliders of dynamic bodies get no object here. A solid without a body becomes
// static, one on a non-dynamic body kinematic. An object of the right kind is kept, so callers
// that changed its shape or layer must remove it first.
void PhysicsImpl::updateSimRep(PhysicsEntry& e) {
  bool want = e.shape && !e.trigger && !(e.body && e.body->dynamic);
  bool kinematic = e.body != nullptr;
  if (!want) {
    removeSimRep(e);
    return;
  }
  if (e.sim && e.simKinematic == kinematic) return;
  removeSimRep(e);
  btTransform tr(bt(e.rot), bt(e.pos));
  // Bullet pulls a kinematic object's position from its motion state in each simulated step; a
  // static one needs none.
  if (kinematic) e.simMotion = std::make_unique<btDefaultMotionState>(tr);
  btRigidBody::btRigidBodyConstructionInfo ci(0, e.simMotion.get(), e.shape.get(), btVector3(0, 0, 0));
  e.sim = std::make_unique<btRigidBody>(ci);
  e.sim->setWorldTransform(tr);
  e.sim->setInterpolationWorldTransform(tr);
  e.sim->setUserPointer(&e);
  e.sim->setUserIndex(1);
  if (kinematic) {
    e.sim->setCollisionFlags(e.sim->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    e.sim->setActivationState(DISABLE_DEACTIVATION);
  }
  e.simKinematic = kinematic;
  sWorld.addRigidBody(e.sim.get());
}

// Bullet's origin is the centre of mass, not the object's position. With com (0, 1, 0), a quarter
// turn about z and position (5, 0, 0), the origin is (4, 0, 0). The step subtracts the same offset
// on the way back.
btTransform PhysicsImpl::bodyFrame(const PhysicsBodyEntry& b, const Vec3& pos, const Quat& rot) const {
  return btTransform(bt(rot), bt(pos + rot * b.com));
}

// Does nothing without a Bullet body, so dynamicCount drops once per body. It leaves the dirty
// flag to the caller.
void PhysicsImpl::teardownBody(PhysicsBodyEntry& b) {
  if (!b.dyn) return;
  sWorld.removeRigidBody(b.dyn.get());
  b.dyn.reset();
  b.compound.reset();
  b.placeholder.reset();
  if (dynamicCount > 0) --dynamicCount;
}

void PhysicsImpl::rebuildBody(PhysicsBodyEntry& b) {
  teardownBody(b);
  b.dirty = false;
  RigidBody* rb = b.rb;
  GameObject* go = rb->gameObject();
  bool warned = true;
  b.layer = layerOf(*go, warned);
  b.detect = rb->detectCollisions;
  // Runs for kinematic bodies too, so it precedes the early return; for a dynamic body it removes
  // the colliders' own objects.
  for (PhysicsEntry* e : b.colliders) updateSimRep(*e);
  if (!b.dynamic) return;

  Transform& t = go->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  std::vector<PhysicsEntry*> solids;
  Vec3 sum(0);
  for (PhysicsEntry* e : b.colliders)
    if (e->shape && !e->trigger) {
      solids.push_back(e);
      sum += e->pos;
    }
  // The plain mean of the collider positions, unweighted by size, in the body's local axes:
  // colliders at x = 2 and 4 on an unrotated body at x = 1 give 2.
  b.com = solids.empty() ? Vec3(0) : glm::inverse(rot) * (sum / float(solids.size()) - pos);
  btTransform frame = bodyFrame(b, pos, rot);
  btCollisionShape* shape = nullptr;
  b.shapeless = solids.empty();
  if (b.shapeless) {
    // A body without solids still needs a shape for its inertia; the flag set further down keeps
    // this sphere from pushing anything.
    b.placeholder = std::make_unique<btSphereShape>(0.5f);
    shape = b.placeholder.get();
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    btTransform inv = frame.inverse();
    for (PhysicsEntry* e : solids) {
      btCollisionShape* s = e->shape.get();
      if (e->params.shape == ColliderShape::Mesh && !e->params.convex) {
        // A concave mesh cannot be simulated; its hull moves instead.
        if (!e->hull) {
          auto hull = std::make_unique<btConvexHullShape>();
          auto* mc = static_cast<MeshCollider*>(e->col);
          for (const Vec3& p3 : mc->vertices())
            if (finite(p3)) hull->addPoint(bt(p3 * e->scale), false);
          hull->recalcLocalAabb();
          hull->setMargin(0.01f);
          e->hull = std::move(hull);
        }
        s = e->hull.get();
      }
      b.compound->addChildShape(inv * btTransform(bt(e->rot), bt(e->pos)), s);
    }
    shape = b.compound.get();
  }
  float mass = rb->mass > 0 && std::isfinite(rb->mass) ? rb->mass : 1.0f;
  btVector3 inertia(0, 0, 0);
  shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
  // The new body starts at rest, but step loads the velocity kept in the RigidBody before
  // simulating, so a rebuild does not stop it.
  b.dyn = std::make_unique<btRigidBody>(ci);
  b.dyn->setWorldTransform(frame);
  b.dyn->setInterpolationWorldTransform(frame);
  b.dyn->setUserPointer(&b);
  b.dyn->setUserIndex(2);
  b.dyn->setActivationState(DISABLE_DEACTIVATION);
  // The step applies drag to the velocities itself; damping here would slow the body twice.
  b.dyn->setDamping(0, 0);
  if (b.shapeless) b.dyn->setCollisionFlags(b.dyn->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  sWorld.addRigidBody(b.dyn.get());
  // Stores the raw value, not the fallback: a mass of -3 simulates as 1, yet syncBody sees no
  // change.
  b.massSet = rb->mass;
  b.constraintsSet = -1;
  b.gravitySet = !rb->useGravity;  // forces the parameters below
  // Matches the pose just used, so syncBody does not take the rebuild for a move made by code.
  b.lastPos = pos;
  b.lastRot = rot;
  b.placed = true;
  ++dynamicCount;
}

}  // namespace tv
