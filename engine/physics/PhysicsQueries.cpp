// The physics server: rays, sweeps and overlaps against the query world.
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

// The box is centred on the origin with half extents h. Per axis the ray is between the two faces
// from t1 to t2; it hits if the latest entry comes no later than the earliest exit. From (-5,0,0)
// along +x with h = (1,1,1), x gives 4 to 6, y and z set no limit, so t = 4 and n = (-1,0,0). On a
// miss t and n are left as they were.
bool rayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, Vec3& n) {
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces never crosses them, and dividing by its component would
    // blow up: it is between them for its whole length or not at all.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    float s = -1;
    // Going down the axis, the ray meets the positive face first, so the times change places and
    // the normal points up the axis.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The comparison is strict, so a ray that enters exactly on an edge or corner takes its normal
    // from the lowest of the tied axes.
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
  // q is the point of the core segment nearest the origin. The test is strict: an origin exactly
  // on the surface is not inside, and a ray heading inward from there hits at distance 0.
  Vec3 q(0);
  q[a] = std::clamp(o[a], -hl, hl);
  if (glm::dot(o - q, o - q) < r * r) return false;  // starts inside
  // Both caps and the side compete for this one limit, which shrinks with each hit, so the order
  // they are tried in does not decide which is nearest.
  float best = maxT;
  bool hit = false;
  // Solves |oc + d*t| = r with a leading coefficient of 1, which holds only while d has unit
  // length. With the centre 5 ahead and r = 1: b = -5, cc = 24, disc = 1, so tt = 4. Only the
  // nearer root is taken, as the origin is known to be outside.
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
    // For the side, the axis component is dropped and the capsule becomes a circle in the
    // remaining plane. d2 can be shorter than d, hence the division by A, but tt still measures
    // distance along the full ray.
    Vec3 o2 = o, d2 = d;
    o2[a] = 0;
    d2[a] = 0;
    float A = glm::dot(d2, d2);
    // A ray running along the axis can only come in through a cap, and A would be about zero in
    // the division.
    if (A > 1e-12f) {
      float B = glm::dot(o2, d2), C = glm::dot(o2, o2) - r * r, disc = B * B - A * C;
      if (disc >= 0) {
        float tt = (-B - std::sqrt(disc)) / A;
        // Where along the axis the endless cylinder is met. Beyond the segment's ends that point
        // is not on the capsule, and the caps below decide.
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

// Keeps the nearest triangle that faces the ray. The base class takes the returned fraction as its
// new limit, so each later report is nearer than the one stored here.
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

// Takes each collider whose bounds the broadphase finds on the ray, filters it and runs the exact
// test. With `all` set it stores every hit; otherwise it keeps only the nearest. d must have unit
// length for the distances to be right.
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
    // Once something is hit, later colliders need only be tested up to it. A primitive at exactly
    // that distance still reports, which lets the tie below be settled by id and not by the order
    // of the walk.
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

// The layer and trigger test that sweeps, overlaps and fans share. `skip` is borrowed, so its
// vector must outlive the query.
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

// The base class keeps the closest hit. The override replaces Bullet's own group and mask test
// with the engine's layers.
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
    // Bullet also reports points of shapes that are near but still apart; only touching or
    // overlapping ones count.
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the collider is whichever object is not the
    // probe.
    const btCollisionObject* other =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    PhysicsEntry* e = entryOf(other);
    // One collider can give several contact points, but is listed once.
    if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }
};

}  // namespace

// ---------------------------------------------------------------- queries

bool PhysicsImpl::rayEntry(const PhysicsEntry& e, const Vec3& o, const Vec3& d, float maxDist, float& t,
                           Vec3& n) const {
  // The ray is moved into the collider's frame, where the primitives are centred and lined up with
  // the axes. The scale is already in the shape's size, so this only turns and shifts, and a
  // distance found here is also the distance in the world.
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
        // A convex mesh goes through Bullet's general convex cast, done in world space. Its normal
        // is already a world one, so this branch returns before the rotation at the end would turn
        // it a second time.
        btCollisionWorld::ClosestRayResultCallback cb(bt(o), bt(o + d * maxDist));
        btTransform rf(btQuaternion::getIdentity(), bt(o)), rt(btQuaternion::getIdentity(), bt(o + d * maxDist));
        btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(&e.query), e.shape.get(),
                                        e.query.getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        // The fraction is of the whole reach: 0.25 with a maxDist of 40 is a distance of 10.
        t = cb.m_closestHitFraction * maxDist;
        n = tv3(cb.m_hitNormalWorld);
        return true;
      }
      MeshRay cb(from, to);
      // The cast relies on every non-convex mesh having been built as a btBvhTriangleMeshShape.
      // Its triangles are in the collider's frame, hence the local ends.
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

// d must be the unit direction that t was measured along, not the caller's raw one, or the point
// would be off.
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

// Tests a temporary sphere that is never added to the world. It does not sync, so callers do that
// first. Sorting by id makes the order independent of how the broadphase walks its tree.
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

// The listeners are walked in place here and in the two calls below, so none may be added or taken
// off the list during a call.
void PhysicsImpl::notifyAdded(Collider& c) {
  for (auto* l : listeners) l->colliderAdded(c);
}
void PhysicsImpl::notifyRemoved(Collider& c) {
  for (auto* l : listeners) l->colliderRemoved(c);
}
void PhysicsImpl::notifyChanged(Collider& c) {
  for (auto* l : listeners) l->colliderChanged(c);
}

namespace {
// Walks the broadphase along a checked ray, gathering the nearest hit or all of them. False for
// a ray that cannot be cast (not finite, zero length, no distance).
bool castRay(PhysicsImpl& impl, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             bool triggers, bool all, RayGather& cb, Vec3& dirOut) {
  float len = glm::length(direction);
  // Written as !(x > 0) so that a NaN distance is refused along with zero and negative ones. An
  // infinite distance passes and is cut to kMaxRayLength below.
  if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0)) return false;
  Vec3 d = direction / len;
  float maxD = std::min(maxDistance, Physics::kMaxRayLength);
  // Must come before the walk, which reads the bounds stored in the broadphase.
  impl.ensureSynced();
  cb.impl = &impl;
  cb.o = origin;
  cb.d = d;
  cb.maxDist = maxD;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.all = all;
  btVector3 rd = bt(d);
  // The broadphase is called directly, so the fields its bounds test reads are filled in here. For
  // a ray straight down, (0,-1,0), the inverse is (large, -1, large) and the signs are 0, 1, 0; a
  // sign picks which bound is entered first on that axis.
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
  // Cleared before anything can fail, so a miss or a refused ray never leaves an earlier result
  // behind.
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

// Gives at most one hit per collider, where the ray first enters it, nearest first. A ray that
// cannot be cast gives an empty list.
std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  RayGather cb;
  Vec3 d;
  if (!castRay(*impl_, origin, direction, maxDistance, layerMask, impl_->hitsTriggers(triggers), true, cb, d))
    return out;
  // Colliders at the same distance are ordered by id, so equal scenes give equal lists.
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
  // Colliders the sphere already touches at the start are left out of the sweep; otherwise they
  // would be hit at once and hide what lies ahead.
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
  // This is how far the sphere's centre travels, not how far away the touched point is. A sphere
  // of radius 1 sent at a wall 5 ahead has distance 4.
  float t = cb.m_closestHitFraction * maxD;
  impl_->fillHit(*e, origin, d, t, tv3(cb.m_hitNormalWorld), hit);
  // fillHit put the point at the sphere's centre; this replaces it with the place of contact.
  hit.point = tv3(cb.m_hitPointWorld);
  return true;
}

// A centre or radius that overlapSphere refuses counts as nothing there.
bool Physics::checkSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  return !overlapSphere(center, radius, layerMask, triggers).empty();
}

namespace {
// Collects candidates by bounds alone, leaving the exact test to each ray, and notes whether a
// mesh is among them, since that changes how the fan is cast.
struct FanGather : btBroadphaseAabbCallback {
  EntryFilter filter;
  std::vector<const PhysicsEntry*>* out = nullptr;
  bool meshes = false;
  bool process(const btBroadphaseProxy* proxy) override {
    if (!filter.accepts(proxy)) return true;
    const PhysicsEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    out->push_back(e);
    if (e->params.shape == ColliderShape::Mesh) meshes = true;
    return true;
  }
};

bool inside(const Vec3& lo, const Vec3& hi, const Vec3& outerLo, const Vec3& outerHi) {
  return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
         hi.z <= outerHi.z;
}
}  // namespace

// hits[i] answers directions[i], and the return value counts the rays that hit. Every slot is
// cleared, even those past the last direction, so a blank one means a miss or an unusable
// direction.
int Physics::raycastFan(const Vec3& origin, std::span<const Vec3> directions, float maxDistance, uint32_t layerMask,
                        std::span<RaycastHit> hits, QueryTriggers triggers, RayFanKeep* keep) {
  const size_t n = std::min(directions.size(), hits.size());
  for (RaycastHit& h : hits) h = RaycastHit{};
  if (n == 0 || !finite(origin) || !(maxDistance > 0)) return 0;
  const float maxD = std::min(maxDistance, kMaxRayLength);
  // Every ray's segment lies in the box of the origin and the rays' ends, so whatever a ray's walk
  // of the broadphase would meet is among the colliders whose bounds meet that box.
  Vec3 lo = origin, hi = origin;
  for (size_t i = 0; i < n; ++i) {
    const float len = glm::length(directions[i]);
    if (!std::isfinite(len) || len < 1e-12f) continue;
    const Vec3 end = origin + directions[i] / len * maxD;
    lo = glm::min(lo, end);
    hi = glm::max(hi, end);
  }
  // Ends far enough out can overflow to infinity, and such a box cannot be searched.
  if (!finite(lo) || !finite(hi)) return 0;
  impl_->ensureSynced();
  const bool trig = impl_->hitsTriggers(triggers);
  // Read after the sync, so that any change the sync stamps is counted.
  const uint64_t stamp = impl_->layersStamp(layerMask);
  const std::vector<const PhysicsEntry*>* near = nullptr;
  bool meshes = false;
  // The kept list serves only while the server, layers, trigger choice and stamp are the same and
  // the new box fits in the kept one. The stamp also guards the list's raw pointers, as removing a
  // collider changes it. With a margin of 0.5, a fan spanning 0 to 10 keeps -0.5 to 10.5; moved by
  // 0.3 it still fits, moved by 0.6 it gathers again.
  if (keep && keep->impl_ == impl_.get() && keep->stamp_ == stamp && keep->mask_ == layerMask &&
      keep->triggers_ == trig && inside(lo, hi, keep->lo_, keep->hi_)) {
    near = &keep->near_;
    meshes = keep->meshes_;
  } else {
    const float margin = keep && keep->margin > 0 && std::isfinite(keep->margin) ? keep->margin : 0.0f;
    const Vec3 glo = lo - Vec3(margin), ghi = hi + Vec3(margin);
    FanGather gather;
    gather.filter.mask = layerMask;
    gather.filter.triggers = trig;
    // Without a keep the list goes in shared scratch, which the next such fan overwrites.
    gather.out = keep ? &keep->near_ : &impl_->fanScratch;
    gather.out->clear();
    impl_->qBroadphase.aabbTest(bt(glo), bt(ghi), gather);
    near = gather.out;
    meshes = gather.meshes;
    if (keep) {
      keep->impl_ = impl_.get();
      // The grown box is stored, not the fan's own, because that is the region the list covers.
      keep->lo_ = glo;
      keep->hi_ = ghi;
      keep->mask_ = layerMask;
      keep->triggers_ = trig;
      keep->meshes_ = meshes;
      keep->stamp_ = stamp;
    }
  }
  if (near->empty()) return 0;
  int got = 0;
  for (size_t i = 0; i < n; ++i) {
    if (meshes) {
      // A mesh's hit distance depends on the reach it is cast with, which a ray's walk shortens in
      // the broadphase's own order: such a fan casts each ray the ordinary way.
      got += raycast(origin, directions[i], maxDistance, layerMask, hits[i], triggers) ? 1 : 0;
      continue;
    }
    const float len = glm::length(directions[i]);
    if (!std::isfinite(len) || len < 1e-12f) continue;
    const Vec3 d = directions[i] / len;
    // The broadphase's own test of each collider's bounds, with what castRay hands it: a ray that
    // only grazes a collider's bounds misses it there, so it must miss it here too.
    const btVector3 from = bt(origin), rd = bt(d);
    btVector3 inverse;
    unsigned int signs[3];
    for (int k = 0; k < 3; ++k) inverse[k] = rd[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rd[k];
    for (int k = 0; k < 3; ++k) signs[k] = inverse[k] < 0;
    const PhysicsEntry* best = nullptr;
    float bestT = 0;
    Vec3 bestN(0);
    // The nearest hit, the lower id on a tie, as the broadphase walk picks it.
    for (const PhysicsEntry* e : *near) {
      // A collider with no place in the broadphase tree would not be met by an ordinary ray
      // either.
      const auto* proxy = static_cast<const btDbvtProxy*>(e->query.getBroadphaseHandle());
      if (!proxy || !proxy->leaf) continue;
      const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
      btScalar enter = 1;
      if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, maxD)) continue;
      float t;
      Vec3 nrm;
      // As in RayGather, the reach shrinks to the best hit so far.
      if (!impl_->rayEntry(*e, origin, d, best ? bestT : maxD, t, nrm)) continue;
      if (!best || t < bestT || (t == bestT && e->id < best->id)) {
        best = e;
        bestT = t;
        bestN = nrm;
      }
    }
    if (!best) continue;
    impl_->fillHit(*best, origin, d, bestT, bestN, hits[i]);
    ++got;
  }
  return got;
}

// Lists each collider once, in order of id. A centre that is not finite or a radius that is not
// positive and finite gives an empty list.
std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
  impl_->ensureSynced();
  for (PhysicsEntry* e : impl_->overlapping(center, radius, layerMask, impl_->hitsTriggers(triggers)))
    out.push_back(e->col);
  return out;
}

}  // namespace tv
