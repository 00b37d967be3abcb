#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"

namespace tv {

namespace {

// Shapes closer than this count as touching (resting contact hovers around zero).
constexpr float kContactOffset = 0.01f;
constexpr float kBoxMargin = 0.04f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

PhysicsEntry* entryOf(const btCollisionObject* o) {
  return (o && o->getUserIndex() == 1) ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

bool rayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, Vec3& n) {
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  // Behind the ray, or around its origin (a ray from inside does not hit).
  if (axis < 0 || tmin < 0 || tmin > maxT) return false;
  t = tmin;
  n = Vec3(0);
  n[axis] = sign;
  return true;
}

// A sphere is a capsule of no length.
bool rayCapsule(const Vec3& o, const Vec3& d, float r, float hl, int a, float maxT, float& t, Vec3& n) {
  Vec3 q(0);
  q[a] = std::clamp(o[a], -hl, hl);
  if (glm::dot(o - q, o - q) < r * r) return false;  // starts inside
  float best = maxT;
  bool hit = false;
  auto sphere = [&](const Vec3& c) {
    Vec3 oc = o - c;
    float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r, disc = b * b - cc;
    if (disc < 0) return;
    float tt = -b - std::sqrt(disc);
    if (tt >= 0 && tt <= best) {
      best = tt;
      n = (oc + d * tt) / r;
      hit = true;
    }
  };
  if (hl > 0) {
    Vec3 o2 = o, d2 = d;
    o2[a] = 0;
    d2[a] = 0;
    float A = glm::dot(d2, d2);
    if (A > 1e-12f) {
      float B = glm::dot(o2, d2), C = glm::dot(o2, o2) - r * r, disc = B * B - A * C;
      if (disc >= 0) {
        float tt = (-B - std::sqrt(disc)) / A;
        float y = o[a] + d[a] * tt;
        if (tt >= 0 && tt <= best && std::fabs(y) <= hl) {
          best = tt;
          n = (o2 + d2 * tt) / r;
          hit = true;
        }
      }
    }
    Vec3 c(0);
    c[a] = hl;
    sphere(c);
    c[a] = -hl;
    sphere(c);
  } else {
    sphere(Vec3(0));
  }
  if (hit) t = best;
  return hit;
}

struct MeshRay : btTriangleRaycastCallback {
  MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    hit = true;
    n = normal;
    return fraction;
  }
  bool hit = false;
  btVector3 n{0, 0, 0};
};

struct RayGather : btBroadphaseRayCallback {
  const PhysicsImpl* impl = nullptr;
  Vec3 o{0}, d{0};
  float maxDist = 0;
  uint32_t mask = 0;
  bool triggers = true;
  bool all = false;
  const PhysicsEntry* best = nullptr;
  float bestT = 0;
  Vec3 bestN{0};
  struct Hit {
    const PhysicsEntry* e;
    float t;
    Vec3 n;
  };
  std::vector<Hit> hits;

  bool process(const btBroadphaseProxy* proxy) override {
    const PhysicsEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || !((mask >> e->layer) & 1u) || (e->trigger && !triggers)) return true;
    float limit = (all || !best) ? maxDist : bestT;
    float t;
    Vec3 n;
    if (!impl->rayEntry(*e, o, d, limit, t, n)) return true;
    if (all) {
      hits.push_back({e, t, n});
    } else if (!best || t < bestT || (t == bestT && e->id < best->id)) {
      best = e;
      bestT = t;
      bestN = n;
    }
    return true;
  }
};

struct EntryFilter {
  uint32_t mask = 0;
  bool triggers = true;
  const std::vector<PhysicsEntry*>* skip = nullptr;
  bool accepts(const btBroadphaseProxy* proxy) const {
    const PhysicsEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || !((mask >> e->layer) & 1u) || (e->trigger && !triggers)) return false;
    if (skip && std::find(skip->begin(), skip->end(), e) != skip->end()) return false;
    return true;
  }
};

struct SweepCb : btCollisionWorld::ClosestConvexResultCallback {
  SweepCb(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  EntryFilter filter;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
};

struct OverlapCb : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  EntryFilter filter;
  std::vector<PhysicsEntry*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* other =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    PhysicsEntry* e = entryOf(other);
    if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }
};

Vec3 velocityOf(const PhysicsEntry* e) { return (e && e->body) ? e->body->rb->velocity() : Vec3(0); }

}  // namespace

// ---------------------------------------------------------------- filters

bool QueryPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  PhysicsEntry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  PhysicsEntry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return a && b && impl->contactAllowed(*a, *b);
}

bool SimPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto side = [](btBroadphaseProxy* p, PhysicsBodyEntry*& body, int& layer, bool& detect, bool& dyn) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() == 2) {
      body = static_cast<PhysicsBodyEntry*>(o->getUserPointer());
      layer = body->layer;
      detect = body->detect && !body->shapeless;
      dyn = true;
    } else {
      auto* e = static_cast<PhysicsEntry*>(o->getUserPointer());
      body = e->body;
      layer = e->layer;
      detect = e->detect;
      dyn = false;
    }
  };
  PhysicsBodyEntry *ba, *bb;
  int la, lb;
  bool da, db, ya, yb;
  side(p0, ba, la, da, ya);
  side(p1, bb, lb, db, yb);
  if (!ya && !yb) return false;
  if (ba && ba == bb) return false;
  return da && db && impl->layersMeet(la, lb);
}

bool PhysicsImpl::contactAllowed(const PhysicsEntry& a, const PhysicsEntry& b) const {
  // Contacts need something that moves: a collider without a body never pairs with another.
  if (!a.body && !b.body) return false;
  if (a.body && a.body == b.body) return false;
  return a.detect && b.detect && layersMeet(a.layer, b.layer);
}

// ---------------------------------------------------------------- life

PhysicsImpl::PhysicsImpl(Engine& e, Physics& p) : engine(e), owner(p) {
  qFilter.impl = this;
  sFilter.impl = this;
  qWorld.getPairCache()->setOverlapFilterCallback(&qFilter);
  qWorld.setForceUpdateAllAabbs(false);
  sWorld.getPairCache()->setOverlapFilterCallback(&sFilter);
  sWorld.setForceUpdateAllAabbs(false);
  sWorld.setGravity(bt(p.gravity()));
}

PhysicsImpl::~PhysicsImpl() { clearAll(); }

void PhysicsImpl::clearAll() {
  for (auto& b : bodies) {
    teardownBody(*b);
    b->rb->entry_ = nullptr;
  }
  for (auto& e : entries) {
    if (e->inQuery) qWorld.removeCollisionObject(&e->query);
    e->inQuery = false;
    removeSimRep(*e);
    e->col->entry_ = nullptr;
  }
  bodies.clear();
  entries.clear();
  contacts.clear();
}

int PhysicsImpl::layerOf(const GameObject& go, bool& warned) const {
  if (go.layer >= 0 && go.layer < 32) return go.layer;
  if (!warned) {
    engine.log().warnf("physics: object \"{}\" is on layer {}, outside 0..31; it collides as layer 0", go.name,
                       go.layer);
    warned = true;
  }
  return 0;
}

PhysicsBodyEntry* PhysicsImpl::findBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
        if (rb->entry_) return rb->entry_;
  return nullptr;
}

void PhysicsImpl::add(Collider* c) {
  if (c->entry_) return;
  auto up = std::make_unique<PhysicsEntry>();
  PhysicsEntry& e = *up;
  e.col = c;
  e.id = nextId++;
  e.index = entries.size();
  c->entry_ = &e;
  entries.push_back(std::move(up));
  freshEntries.push_back(&e);
  e.query.setUserPointer(&e);
  e.query.setUserIndex(1);
  e.query.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  GameObject* go = c->gameObject();
  e.layer = layerOf(*go, e.warned);
  e.trigger = c->isTrigger;
  e.parentSeen = go->transform().parent();
  PhysicsBodyEntry* b = findBody(*c);
  if (b) attach(e, b);
  buildShape(e, c->shapeParams(), go->transform().lossyScale());
  notifyAdded(*c);
}

void PhysicsImpl::remove(Collider* c) {
  PhysicsEntry* e = c->entry_;
  if (!e) return;
  dropContactsOf(e);
  notifyRemoved(*c);
  if (e->inQuery) qWorld.removeCollisionObject(&e->query);
  e->inQuery = false;
  removeSimRep(*e);
  if (PhysicsBodyEntry* b = e->body) {
    std::erase(b->colliders, e);
    // The body's compound may hold this shape: rebuild it before the shape goes.
    if (b->dynamic) rebuildBody(*b);
  }
  if (e->fresh) std::erase(freshEntries, e);
  c->entry_ = nullptr;
  size_t i = e->index;
  std::swap(entries[i], entries.back());
  entries[i]->index = i;
  entries.pop_back();
}

void PhysicsImpl::addBody(RigidBody* rb) {
  if (rb->entry_) return;
  auto up = std::make_unique<PhysicsBodyEntry>();
  up->rb = rb;
  up->index = bodies.size();
  up->dynamic = rb->simulated();
  up->dirty = true;
  rb->entry_ = up.get();
  bodies.push_back(std::move(up));
  attachDirty = true;
}

void PhysicsImpl::removeBody(RigidBody* rb) {
  PhysicsBodyEntry* b = rb->entry_;
  if (!b) return;
  teardownBody(*b);
  auto cols = b->colliders;
  b->colliders.clear();
  for (PhysicsEntry* e : cols) {
    e->body = nullptr;
    e->detect = true;
    readdQuery(*e);
    updateSimRep(*e);
    notifyChanged(*e->col);
  }
  rb->entry_ = nullptr;
  size_t i = b->index;
  std::swap(bodies[i], bodies.back());
  bodies[i]->index = i;
  bodies.pop_back();
  attachDirty = true;  // a parent's body may take the colliders over
}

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
  e.meshData.reset();
  e.params = p;
  e.scale = lossyScale;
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
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({d.half.x, d.half.y, d.half.z})));
      e.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      e.shape = std::make_unique<btSphereShape>(d.radius);
      break;
    case ColliderShape::Capsule:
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
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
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
  e.posed = false;
  poseEntry(e);
  readdQuery(e);
  updateSimRep(e);
}

void PhysicsImpl::readdQuery(PhysicsEntry& e) {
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

btTransform PhysicsImpl::bodyFrame(const PhysicsBodyEntry& b, const Vec3& pos, const Quat& rot) const {
  return btTransform(bt(rot), bt(pos + rot * b.com));
}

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
  b.com = solids.empty() ? Vec3(0) : glm::inverse(rot) * (sum / float(solids.size()) - pos);
  btTransform frame = bodyFrame(b, pos, rot);
  btCollisionShape* shape = nullptr;
  b.shapeless = solids.empty();
  if (b.shapeless) {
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
  b.dyn = std::make_unique<btRigidBody>(ci);
  b.dyn->setWorldTransform(frame);
  b.dyn->setInterpolationWorldTransform(frame);
  b.dyn->setUserPointer(&b);
  b.dyn->setUserIndex(2);
  b.dyn->setActivationState(DISABLE_DEACTIVATION);
  b.dyn->setDamping(0, 0);
  if (b.shapeless) b.dyn->setCollisionFlags(b.dyn->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  sWorld.addRigidBody(b.dyn.get());
  b.massSet = rb->mass;
  b.constraintsSet = -1;
  b.gravitySet = !rb->useGravity;  // forces the parameters below
  b.lastPos = pos;
  b.lastRot = rot;
  b.placed = true;
  ++dynamicCount;
}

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

void PhysicsImpl::syncEntry(PhysicsEntry& e) {
  Collider* c = e.col;
  GameObject* go = c->gameObject();
  Transform& t = go->transform();
  ShapeParams p = c->shapeParams();
  int layer = layerOf(*go, e.warned);
  // Most colliders stand still from one step to the next.
  if (e.posed && p == e.params && c->isTrigger == e.trigger && layer == e.layer) {
    size_t i = 0;
    const Transform* u = &t;
    for (; u && i < e.chain.size(); u = u->parent(), ++i) {
      const PhysicsEntry::Link& l = e.chain[i];
      if (l.t != u || l.pos != u->localPosition() || l.rot != u->localRotation() || l.scale != u->localScale()) break;
    }
    if (!u && i == e.chain.size()) return;
  }
  e.chain.clear();
  for (const Transform* u = &t; u; u = u->parent())
    e.chain.push_back({u, u->localPosition(), u->localScale(), u->localRotation()});
  Mat4 m = t.localToWorld();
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
  if (c->isTrigger != e.trigger) {
    e.trigger = c->isTrigger;
    updateSimRep(e);
    if (e.body && e.body->dynamic) {
      teardownBody(*e.body);
      e.body->dirty = true;
    }
    changed = true;
  }
  if (layer != e.layer) {
    e.layer = layer;
    readdQuery(e);
    removeSimRep(e);
    updateSimRep(e);
    changed = true;
  }
  if (poseEntry(e, &m)) changed = true;
  if (changed && !e.body) notifyChanged(*c);
}

void PhysicsImpl::syncBody(PhysicsBodyEntry& b, bool step, float dt) {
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
    if (pos != b.lastPos || rot != b.lastRot) {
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
    for (size_t i = 0; i < entries.size(); ++i) syncEntry(*entries[i]);
    for (PhysicsEntry* e : freshEntries) e->fresh = false;
    freshEntries.clear();
  } else {
    std::vector<PhysicsEntry*> some = freshEntries;
    for (auto& b : bodies) some.insert(some.end(), b->colliders.begin(), b->colliders.end());
    for (PhysicsEntry* e : some) syncEntry(*e);
  }
  for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i], step, dt);
  syncedFrame = engine.time().frameCount();
  syncedStep = engine.time().stepCount();
}

// ---------------------------------------------------------------- step

void PhysicsImpl::step(float dt) {
  sync(true, dt, true);
  if (dynamicCount > 0 && !simulating) {
    // Bullet reads a kinematic solid's motion state, and takes its velocity from the move, only
    // in a simulated step. While nothing was simulated the solids stayed where that last
    // happened: set them where they stand, or this step would sweep them across all the ground
    // they covered meanwhile, at that speed, into whatever they touch.
    for (auto& bp : bodies)
      for (PhysicsEntry* e : bp->colliders) {
        if (!e->sim || !e->simKinematic) continue;
        btTransform tr;
        e->simMotion->getWorldTransform(tr);
        e->sim->setWorldTransform(tr);
        e->sim->setInterpolationWorldTransform(tr);
        e->sim->setLinearVelocity(btVector3(0, 0, 0));
        e->sim->setAngularVelocity(btVector3(0, 0, 0));
        sWorld.updateSingleAabb(e->sim.get());
      }
  }
  if (dynamicCount > 0) {
    for (auto& bp : bodies) {
      PhysicsBodyEntry& b = *bp;
      if (!b.dynamic || !b.dyn) continue;
      RigidBody* rb = b.rb;
      float ld = 1.0f / (1.0f + std::max(0.0f, rb->drag) * dt);
      float ad = 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
      b.dyn->setLinearVelocity(bt(rb->velocity_ * ld));
      b.dyn->setAngularVelocity(bt((rb->angularVelocity_ + rb->angularAccel_ * dt) * ad));
      b.dyn->applyCentralForce(bt(rb->force_));
      b.dyn->applyTorque(bt(rb->torque_));
      b.dyn->applyTorqueImpulse(bt(rb->torqueImpulse_));
      rb->force_ = rb->torque_ = rb->angularAccel_ = rb->torqueImpulse_ = Vec3(0);
    }
    sWorld.stepSimulation(dt, 0, dt);
    for (auto& bp : bodies) {
      PhysicsBodyEntry& b = *bp;
      if (!b.dynamic || !b.dyn) continue;
      RigidBody* rb = b.rb;
      const btTransform& f = b.dyn->getWorldTransform();
      Quat rot = glm::normalize(tvq(f.getRotation()));
      Vec3 pos = tv3(f.getOrigin()) - rot * b.com;
      Transform& t = rb->gameObject()->transform();
      if (!finite(pos)) continue;
      if (pos != b.lastPos) t.setPosition(pos);
      // Leave the rotation (and the angles it was set with) alone when the body did not turn.
      if (std::fabs(glm::dot(rot, b.lastRot)) < 1.0f - 1e-7f) t.setRotation(rot);
      b.lastPos = t.position();
      b.lastRot = t.rotation();
      rb->velocity_ = tv3(b.dyn->getLinearVelocity());
      rb->angularVelocity_ = tv3(b.dyn->getAngularVelocity());
      for (PhysicsEntry* e : b.colliders) poseEntry(*e);
    }
  }
  simulating = dynamicCount > 0;
  for (auto& bp : bodies) {
    RigidBody* rb = bp->rb;
    rb->force_ = rb->torque_ = rb->angularAccel_ = rb->torqueImpulse_ = Vec3(0);
  }
  qWorld.computeOverlappingPairs();
  qDispatcher.dispatchAllCollisionPairs(qWorld.getPairCache(), qWorld.getDispatchInfo(), &qDispatcher);
  dispatchContacts();
}

// ---------------------------------------------------------------- contacts

void PhysicsImpl::gatherContacts(std::vector<ContactRecord>& out) {
  out.clear();
  points.clear();
  int n = qDispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = qDispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    PhysicsEntry* ea = entryOf(m->getBody0());
    PhysicsEntry* eb = entryOf(m->getBody1());
    if (!ea || !eb || ea == eb) continue;
    bool swap = ea->id > eb->id;
    ContactRecord r;
    r.a = swap ? eb : ea;
    r.b = swap ? ea : eb;
    r.key = (uint64_t(r.a->id) << 32) | r.b->id;
    r.trigger = ea->trigger || eb->trigger;
    r.firstPoint = static_cast<uint32_t>(points.size());
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      Vec3 nB = tv3(pt.m_normalWorldOnB);  // from body 1 toward body 0
      Vec3 mid = (tv3(pt.getPositionWorldOnA()) + tv3(pt.getPositionWorldOnB())) * 0.5f;
      points.push_back({mid, swap ? -nB : nB});
    }
    r.pointCount = static_cast<uint32_t>(points.size()) - r.firstPoint;
    if (r.pointCount == 0) continue;
    out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
  // One record per pair, should the narrow phase keep two manifolds for it.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
            out.end());
}

void PhysicsImpl::dropContactsOf(PhysicsEntry* e) {
  std::erase_if(contacts, [e](const ContactRecord& r) { return r.a == e || r.b == e; });
}

namespace {

using Phase = ContactPhase;

void deliver(GameObject* go, Phase phase, bool trigger, Collider* other, const Collision* col) {
  Ref<GameObject> self(go);
  Ref<Collider> otherRef(other);
  for (size_t i = 0;; ++i) {
    if (!self || !otherRef || !other->physicsEntry()) return;
    const auto& comps = go->components();
    if (i >= comps.size()) return;
    Component* c = comps[i].get();
    if (!c->isBehaviour() || !c->isActiveAndEnabled()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (trigger) {
      if (phase == Phase::Enter)
        b->onTriggerEnter(*other);
      else if (phase == Phase::Stay)
        b->onTriggerStay(*other);
      else
        b->onTriggerExit(*other);
    } else {
      if (phase == Phase::Enter)
        b->onCollisionEnter(*col);
      else if (phase == Phase::Stay)
        b->onCollisionStay(*col);
      else
        b->onCollisionExit(*col);
    }
  }
}

}  // namespace

// Every behaviour on the collider's object, and on its body's object when that is another one.
void PhysicsImpl::deliverSide(Collider* self, Collider* other, const ContactEvent& ev, bool flip) {
  PhysicsEntry* se = self->physicsEntry();
  PhysicsEntry* oe = other->physicsEntry();
  if (!se || !oe) return;
  Collision& col = scratch;
  if (!ev.trigger) {
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = oe->body ? oe->body->rb : nullptr;
    col.relativeVelocity = velocityOf(se) - velocityOf(oe);
    col.contacts.assign(points.begin() + ev.firstPoint, points.begin() + ev.firstPoint + ev.pointCount);
    if (flip)
      for (auto& p : col.contacts) p.normal = -p.normal;
  }
  GameObject* first = self->gameObject();
  GameObject* bodyObject = se->body ? se->body->rb->gameObject() : nullptr;
  Ref<GameObject> second(bodyObject != first ? bodyObject : nullptr);
  deliver(first, ev.phase, ev.trigger, other, &col);
  if (GameObject* g = second.get()) deliver(g, ev.phase, ev.trigger, other, &col);
}

void PhysicsImpl::dispatchContacts() {
  std::vector<ContactRecord>& cur = current;
  gatherContacts(cur);
  std::vector<ContactEvent> events;
  events.reserve(cur.size() + contacts.size());
  size_t i = 0, j = 0;
  while (i < contacts.size() || j < cur.size()) {
    if (j >= cur.size() || (i < contacts.size() && contacts[i].key < cur[j].key)) {
      const ContactRecord& r = contacts[i++];
      // A pair the filter no longer allows (layers, detection, bodies) is dropped like a disabled one.
      if (contactAllowed(*r.a, *r.b)) events.push_back({Phase::Exit, r.trigger, r.a->col, r.b->col, 0, 0});
    } else if (i >= contacts.size() || cur[j].key < contacts[i].key) {
      const ContactRecord& r = cur[j++];
      events.push_back({Phase::Enter, r.trigger, r.a->col, r.b->col, r.firstPoint, r.pointCount});
    } else {
      const ContactRecord& old = contacts[i++];
      const ContactRecord& r = cur[j++];
      // A pair that turned from solid to trigger (or back) starts over as the new kind.
      events.push_back({old.trigger == r.trigger ? Phase::Stay : Phase::Enter, r.trigger, r.a->col, r.b->col,
                        r.firstPoint, r.pointCount});
    }
  }
  contacts.assign(cur.begin(), cur.end());
  for (const ContactEvent& ev : events) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b || !a->physicsEntry() || !b->physicsEntry()) continue;
    deliverSide(a, b, ev, false);
    a = ev.a.get();
    b = ev.b.get();
    if (!a || !b || !a->physicsEntry() || !b->physicsEntry()) continue;
    deliverSide(b, a, ev, true);
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsImpl::rayEntry(const PhysicsEntry& e, const Vec3& o, const Vec3& d, float maxDist, float& t,
                           Vec3& n) const {
  Quat inv = glm::conjugate(e.rot);
  Vec3 lo = inv * (o - e.pos), ld = inv * d;
  Vec3 ln(0);
  switch (e.params.shape) {
    case ColliderShape::Box:
      if (!rayBox(lo, ld, e.half, maxDist, t, ln)) return false;
      break;
    case ColliderShape::Sphere:
      if (!rayCapsule(lo, ld, e.radius, 0, 1, maxDist, t, ln)) return false;
      break;
    case ColliderShape::Capsule:
      if (!rayCapsule(lo, ld, e.radius, e.halfLen, e.axis, maxDist, t, ln)) return false;
      break;
    case ColliderShape::Mesh: {
      if (!e.shape) return false;
      btVector3 from = bt(lo), to = bt(lo + ld * maxDist);
      if (e.params.convex) {
        btCollisionWorld::ClosestRayResultCallback cb(bt(o), bt(o + d * maxDist));
        btTransform rf(btQuaternion::getIdentity(), bt(o)), rt(btQuaternion::getIdentity(), bt(o + d * maxDist));
        btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(&e.query), e.shape.get(),
                                        e.query.getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        t = cb.m_closestHitFraction * maxDist;
        n = tv3(cb.m_hitNormalWorld);
        return true;
      }
      MeshRay cb(from, to);
      static_cast<btBvhTriangleMeshShape*>(e.shape.get())->performRaycast(&cb, from, to);
      if (!cb.hit) return false;
      t = cb.m_hitFraction * maxDist;
      ln = tv3(cb.n);
      break;
    }
  }
  n = e.rot * ln;
  return true;
}

void PhysicsImpl::fillHit(const PhysicsEntry& e, const Vec3& o, const Vec3& d, float t, const Vec3& n,
                          RaycastHit& hit) const {
  hit.collider = e.col;
  hit.gameObject = e.col->gameObject();
  hit.rigidbody = e.body ? e.body->rb : nullptr;
  hit.rigidbodyObject = hit.rigidbody ? hit.rigidbody->gameObject() : nullptr;
  hit.point = o + d * t;
  hit.normal = math::normalizeSafe(n);
  hit.distance = t;
}

std::vector<PhysicsEntry*> PhysicsImpl::overlapping(const Vec3& center, float radius, uint32_t mask, bool triggers) {
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
  OverlapCb cb;
  cb.self = &probe;
  cb.filter.mask = mask;
  cb.filter.triggers = triggers;
  qWorld.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](PhysicsEntry* a, PhysicsEntry* b) { return a->id < b->id; });
  return cb.found;
}

void PhysicsImpl::notifyAdded(Collider& c) {
  for (auto* l : listeners) l->colliderAdded(c);
}
void PhysicsImpl::notifyRemoved(Collider& c) {
  for (auto* l : listeners) l->colliderRemoved(c);
}
void PhysicsImpl::notifyChanged(Collider& c) {
  for (auto* l : listeners) l->colliderChanged(c);
}

// ---------------------------------------------------------------- the server

Transform* RaycastHit::transform() const {
  if (rigidbodyObject) return &rigidbodyObject->transform();
  return gameObject ? &gameObject->transform() : nullptr;
}

Physics* Physics::install(Engine& engine) {
  if (auto* p = engine.service<Physics>()) return p;
  Physics* p = engine.addService(std::make_unique<Physics>(engine));
  // Whatever was enabled before the server came.
  engine.forEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->enabled()) p->addBody(rb);
    for (auto& c : go->components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled()) p->addCollider(col);
  });
  return p;
}

uint32_t Physics::layerMask(std::initializer_list<int> layers) {
  uint32_t m = 0;
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1u << l;
  return m;
}

Physics::Physics(Engine& engine) : engine_(engine), impl_(std::make_unique<PhysicsImpl>(engine, *this)) {}

Physics::~Physics() = default;

void Physics::setGravity(const Vec3& g) {
  if (!finite(g)) {
    engine_.log().warn("physics: gravity that is not a number was ignored");
    return;
  }
  gravity_ = g;
  impl_->sWorld.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b->dyn && b->rb->useGravity) b->dyn->setGravity(bt(g));
}

namespace {
// Walks the broadphase along a checked ray, gathering the nearest hit or all of them. False for
// a ray that cannot be cast (not finite, zero length, no distance).
bool castRay(PhysicsImpl& impl, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             bool triggers, bool all, RayGather& cb, Vec3& dirOut) {
  float len = glm::length(direction);
  if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0)) return false;
  Vec3 d = direction / len;
  float maxD = std::min(maxDistance, Physics::kMaxRayLength);
  impl.ensureSynced();
  cb.impl = &impl;
  cb.o = origin;
  cb.d = d;
  cb.maxDist = maxD;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.all = all;
  btVector3 rd = bt(d);
  for (int i = 0; i < 3; ++i) cb.m_rayDirectionInverse[i] = rd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rd[i];
  for (int i = 0; i < 3; ++i) cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  cb.m_lambda_max = maxD;
  impl.qBroadphase.rayTest(bt(origin), bt(origin + d * maxD), cb);
  dirOut = d;
  return true;
}
}  // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      QueryTriggers triggers) {
  hit = RaycastHit{};
  RayGather cb;
  Vec3 d;
  if (!castRay(*impl_, origin, direction, maxDistance, layerMask, impl_->hitsTriggers(triggers), false, cb, d))
    return false;
  if (!cb.best) return false;
  impl_->fillHit(*cb.best, origin, d, cb.bestT, cb.bestN, hit);
  return true;
}

bool Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
  return raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  RayGather cb;
  Vec3 d;
  if (!castRay(*impl_, origin, direction, maxDistance, layerMask, impl_->hitsTriggers(triggers), true, cb, d))
    return out;
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayGather::Hit& x, const RayGather::Hit& y) {
    return x.t != y.t ? x.t < y.t : x.e->id < y.e->id;
  });
  out.resize(cb.hits.size());
  for (size_t i = 0; i < cb.hits.size(); ++i)
    impl_->fillHit(*cb.hits[i].e, origin, d, cb.hits[i].t, cb.hits[i].n, out[i]);
  return out;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  return raycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                         RaycastHit& hit, QueryTriggers triggers) {
  hit = RaycastHit{};
  float len = glm::length(direction);
  if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0) || !(radius > 0) ||
      !std::isfinite(radius))
    return false;
  Vec3 d = direction / len;
  float maxD = std::min(maxDistance, kMaxRayLength);
  impl_->ensureSynced();
  bool trig = impl_->hitsTriggers(triggers);
  std::vector<PhysicsEntry*> start = impl_->overlapping(origin, radius, layerMask, trig);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), bt(origin)), to(btQuaternion::getIdentity(), bt(origin + d * maxD));
  SweepCb cb(from.getOrigin(), to.getOrigin());
  cb.filter.mask = layerMask;
  cb.filter.triggers = trig;
  cb.filter.skip = &start;
  impl_->qWorld.convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.hasHit()) return false;
  PhysicsEntry* e = entryOf(cb.m_hitCollisionObject);
  if (!e) return false;
  float t = cb.m_closestHitFraction * maxD;
  impl_->fillHit(*e, origin, d, t, tv3(cb.m_hitNormalWorld), hit);
  hit.point = tv3(cb.m_hitPointWorld);
  return true;
}

bool Physics::checkSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  return !overlapSphere(center, radius, layerMask, triggers).empty();
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
  impl_->ensureSynced();
  for (PhysicsEntry* e : impl_->overlapping(center, radius, layerMask, impl_->hitsTriggers(triggers)))
    out.push_back(e->col);
  return out;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    engine_.log().warnf("physics: ignoreLayerCollision({}, {}) names a layer outside 0..31", a, b);
    return;
  }
  uint32_t ra = impl_->ignore[a], rb = impl_->ignore[b];
  if (ignore) {
    impl_->ignore[a] |= 1u << b;
    impl_->ignore[b] |= 1u << a;
  } else {
    impl_->ignore[a] &= ~(1u << b);
    impl_->ignore[b] &= ~(1u << a);
  }
  if (ra != impl_->ignore[a] || rb != impl_->ignore[b]) impl_->matrixDirty = true;
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->layersMeet(a, b);
}

void Physics::syncTransforms() { impl_->sync(false, 0, true); }

std::vector<Collider*> Physics::colliders() const {
  std::vector<PhysicsEntry*> es;
  for (auto& e : impl_->entries) es.push_back(e.get());
  std::sort(es.begin(), es.end(), [](PhysicsEntry* a, PhysicsEntry* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  for (auto* e : es) out.push_back(e->col);
  return out;
}

size_t Physics::contactPairCount() const { return impl_->contacts.size(); }

void Physics::addListener(ColliderListener* l) {
  if (l && std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end())
    impl_->listeners.push_back(l);
}

void Physics::removeListener(ColliderListener* l) { std::erase(impl_->listeners, l); }

void Physics::physicsStep(Engine&, float dt) { impl_->step(dt); }

void Physics::shutdown(Engine&) { impl_->listeners.clear(); }

void Physics::addCollider(Collider* c) {
  if (c) impl_->add(c);
}
void Physics::removeCollider(Collider* c) {
  if (c) impl_->remove(c);
}
void Physics::addBody(RigidBody* rb) {
  if (rb) impl_->addBody(rb);
}
void Physics::removeBody(RigidBody* rb) {
  if (rb) impl_->removeBody(rb);
}

}  // namespace tv
