// The physics server: bringing Bullet up to date with the transforms, and back.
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

// ---------------------------------------------------------------- sync

void PhysicsImpl::ensureSynced() {
  const Time& tm = engine.time();
  if (owner.autoSyncTransforms || attachDirty || matrixDirty || tm.frameCount() != syncedFrame ||
      tm.stepCount() != syncedStep)
    sync(false, 0, false);
}

void PhysicsImpl::attach(PhysicsEntry& e, PhysicsBodyEntry* b) {
  if (e.body == b) return;
  if (e.body) {
    std::erase(e.body->colliders, &e);
    if (e.body->dynamic) {
      teardownBody(*e.body);
      e.body->dirty = true;
    }
  }
  e.body = b;
  if (b) {
    b->colliders.push_back(&e);
    if (b->dynamic) {
      teardownBody(*b);
      b->dirty = true;
    }
  }
  e.detect = b ? b->rb->detectCollisions : true;
}

void PhysicsImpl::refreshAttachments() {
  attachDirty = false;
  for (auto& ep : entries) {
    PhysicsEntry& e = *ep;
    e.parentSeen = e.col->transform()->parent();
    PhysicsBodyEntry* nb = findBody(*e.col);
    if (nb == e.body) continue;
    attach(e, nb);
    readdQuery(e);
    updateSimRep(e);
    notifyChanged(*e.col);
  }
}

bool PhysicsImpl::poseEntry(PhysicsEntry& e, const Mat4* world) {
  const Transform& t = *e.col->transform();
  Mat4 m = world ? *world : t.localToWorld();
  Vec3 pos(m * Vec4(e.params.shape == ColliderShape::Mesh ? Vec3(0) : e.params.center, 1.0f));
  Quat rot = t.rotation();
  if (!finite(pos)) {
    if (!e.warned) {
      engine.log().warnf("physics: object \"{}\" has a position that is not a number; its collider stays put",
                         e.col->gameObject()->name);
      e.warned = true;
    }
    return false;
  }
  if (e.posed && pos == e.pos && rot == e.rot) return false;
  e.pos = pos;
  e.rot = rot;
  e.posed = true;
  queryChanged(e);
  btTransform tr(bt(rot), bt(pos));
  e.query.setWorldTransform(tr);
  if (e.inQuery) qWorld.updateSingleAabb(&e.query);
  if (e.sim) {
    if (e.simKinematic) {
      e.simMotion->setWorldTransform(tr);
    } else {
      e.sim->setWorldTransform(tr);
      sWorld.updateSingleAabb(e.sim.get());
    }
  }
  return true;
}

namespace {
// Whether the collider's size fields still come to `p`, read in place (a collider keeps its kind,
// so the kind its params were taken from says which fields to read).
bool sameShape(const Collider& c, const ShapeParams& p) {
  switch (p.shape) {
    case ColliderShape::Box: {
      const auto& b = static_cast<const BoxCollider&>(c);
      return b.center() == p.center && b.size() == p.size;
    }
    case ColliderShape::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(c);
      return s.center() == p.center && s.radius() == p.radius;
    }
    case ColliderShape::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      return k.center() == p.center && k.radius() == p.radius && k.height() == p.height && k.direction() == p.direction;
    }
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      return m.meshVersion() == p.meshVersion && m.convex() == p.convex;
    }
  }
  return false;
}
}  // namespace

void PhysicsImpl::syncEntry(PhysicsEntry& e) {
  Collider* c = e.col;
  GameObject* go = c->gameObject();
  Transform& t = go->transform();
  // Most colliders stand still from one step to the next: told apart without building anything.
  if (e.posed && t.changeStamp() == e.stamp && go->layer == e.layer && c->isTrigger() == e.trigger &&
      sameShape(*c, e.params))
    return;
  ShapeParams p = c->shapeParams();
  int layer = layerOf(*go, e.warned);
  Mat4 m = t.localToWorld();
  e.stamp = t.changeStamp();
  bool changed = false;
  if (t.parent() != e.parentSeen) {
    e.parentSeen = t.parent();
    PhysicsBodyEntry* nb = findBody(*c);
    if (nb != e.body) {
      attach(e, nb);
      readdQuery(e);
      updateSimRep(e);
      notifyChanged(*c);
    }
  }
  Vec3 scale = m == e.world ? e.scale : t.lossyScale();
  e.world = m;
  if (!(p == e.params) || scale != e.scale) {
    buildShape(e, p, scale);
    changed = true;
  }
  if (c->isTrigger() != e.trigger) {
    queryChanged(e);
    e.trigger = c->isTrigger();
    updateSimRep(e);
    if (e.body && e.body->dynamic) {
      teardownBody(*e.body);
      e.body->dirty = true;
    }
    changed = true;
  }
  if (layer != e.layer) {
    queryChanged(e);  // its old layer; the new one hears it as it is added again
    e.layer = layer;
    readdQuery(e);
    removeSimRep(e);
    updateSimRep(e);
    changed = true;
  }
  if (poseEntry(e, &m)) changed = true;
  if (changed && !e.body) notifyChanged(*c);
}

void PhysicsImpl::syncBody(PhysicsBodyEntry& b, bool step, float dt, bool deferMoves) {
  RigidBody* rb = b.rb;
  bool dyn = rb->simulated();
  if (dyn != b.dynamic) {
    teardownBody(b);
    b.dynamic = dyn;
    b.dirty = true;
  }
  if (rb->detectCollisions != b.detect) {
    for (PhysicsEntry* e : b.colliders) {
      e->detect = rb->detectCollisions;
      readdQuery(*e);
      removeSimRep(*e);
    }
    teardownBody(b);
    b.dirty = true;
  }
  {
    bool warned = true;
    if (layerOf(*rb->gameObject(), warned) != b.layer) {
      teardownBody(b);
      b.dirty = true;
    }
  }
  if (b.dirty) rebuildBody(b);
  Transform& t = rb->gameObject()->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  if (b.dynamic && b.dyn) {
    // Queries read the query world only, so a sync made for them (`deferMoves`) leaves moving the
    // simulated body to the step's own sync.
    if (!deferMoves && (pos != b.lastPos || rot != b.lastRot)) {
      // Code moved the object: the body goes there, keeping its velocity.
      btTransform f = bodyFrame(b, pos, rot);
      b.dyn->setWorldTransform(f);
      b.dyn->setInterpolationWorldTransform(f);
      sWorld.updateSingleAabb(b.dyn.get());
      b.lastPos = pos;
      b.lastRot = rot;
    }
    if (rb->mass != b.massSet) {
      float mass = rb->mass > 0 && std::isfinite(rb->mass) ? rb->mass : 1.0f;
      btVector3 inertia(0, 0, 0);
      b.dyn->getCollisionShape()->calculateLocalInertia(mass, inertia);
      b.dyn->setMassProps(mass, inertia);
      b.dyn->updateInertiaTensor();
      b.massSet = rb->mass;
    }
    if (rb->constraints != b.constraintsSet) {
      int c = rb->constraints;
      using namespace RigidbodyConstraints;
      b.dyn->setLinearFactor(
          btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
      b.dyn->setAngularFactor(
          btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
      b.constraintsSet = c;
    }
    if (rb->useGravity != b.gravitySet) {
      int flags = b.dyn->getFlags();
      b.dyn->setFlags(rb->useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
      b.dyn->setGravity(rb->useGravity ? sWorld.getGravity() : btVector3(0, 0, 0));
      b.gravitySet = rb->useGravity;
    }
  } else if (step) {
    // Kinematic and agent-led bodies: velocity from how far the Transform went since the last step.
    if (b.placed && dt > 0) {
      rb->velocity_ = (pos - b.lastPos) / dt;
      Quat dq = rot * glm::inverse(b.lastRot);
      if (dq.w < 0) dq = -dq;
      float s = std::sqrt(std::max(0.0f, 1 - dq.w * dq.w));
      float ang = 2 * std::atan2(s, dq.w);
      rb->angularVelocity_ = s > 1e-6f ? Vec3(dq.x, dq.y, dq.z) / s * (ang / dt) : Vec3(0);
    }
    b.lastPos = pos;
    b.lastRot = rot;
    b.placed = true;
  }
}

void PhysicsImpl::sync(bool step, float dt, bool all) {
  if (attachDirty) refreshAttachments();
  if (matrixDirty) {
    matrixDirty = false;
    for (auto& e : entries) {
      readdQuery(*e);
      removeSimRep(*e);
      updateSimRep(*e);
    }
    for (auto& b : bodies) {
      teardownBody(*b);
      b->dirty = true;
    }
  }
  if (all) {
    // Only the colliders that spoke since the last such sync. They go in registration order, as a
    // walk over every collider would meet them (the query and simulation worlds get their changes
    // in that order). A sync that makes another collider speak puts it at the end, still walked.
    auto before = [](const PhysicsEntry* a, const PhysicsEntry* b) {
      if (!a || !b) return a && !b;  // the nulls of removed ones last
      return a->index < b->index;
    };
    if (!std::is_sorted(dirty.begin(), dirty.end(), before)) {
      std::sort(dirty.begin(), dirty.end(), before);
      for (size_t i = 0; i < dirty.size(); ++i)
        if (dirty[i]) dirty[i]->dirtySlot = i;
    }
    for (size_t i = 0; i < dirty.size(); ++i) {
      PhysicsEntry* e = dirty[i];
      if (!e) continue;
      e->queued = false;
      dirty[i] = nullptr;
      syncEntry(*e);
    }
    dirty.clear();
    for (PhysicsEntry* e : freshEntries) e->fresh = false;
    freshEntries.clear();
  } else {
    // Copied first: a sync may move colliders between bodies. The list keeps its storage.
    std::vector<PhysicsEntry*>& some = syncScratch;
    some.assign(freshEntries.begin(), freshEntries.end());
    for (auto& b : bodies) some.insert(some.end(), b->colliders.begin(), b->colliders.end());
    for (PhysicsEntry* e : some) syncEntry(*e);
  }
  for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i], step, dt, !step && !all);
  syncedFrame = engine.time().frameCount();
  syncedStep = engine.time().stepCount();
}

}  // namespace tv
