#pragma once
// Bullet side of the physics server. Two worlds share the shapes: a query world with one object
// per collider (rays, overlaps, and the contacts the engine reports, kinematic pairs included),
// and a simulation world where dynamic bodies move against the solid colliders.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace tv {

class Engine;

struct PhysicsBodyEntry;

// One registered collider. It watches its object's transform and is told of the collider's own
// field changes, so a move, a new layer, size or trigger flag puts it on the server's dirty list.
struct PhysicsEntry final : TransformWatcher {
  void transformChanged() override;

  // What the pair filters and the contact gathering read come first, in one cache line.
  uint32_t id = 0;
  int layer = 0;
  bool trigger = false;
  bool detect = true;
  bool queued = false;  // on PhysicsImpl::dirty
  bool posed = false;
  bool warned = false;
  bool heard = false;    // a behaviour on its object or its body's would hear a contact
  uint64_t heardAt = 0;  // the contact dispatch `heard` was found for
  PhysicsBodyEntry* body = nullptr;
  Collider* col = nullptr;
  PhysicsImpl* impl = nullptr;
  size_t dirtySlot = 0;  // its place on PhysicsImpl::dirty
  // The object's transform stamp at the last sync: while it stands, neither the object nor any
  // parent has moved.
  uint64_t stamp = 0;
  ShapeParams params;
  size_t index = 0;  // in PhysicsImpl::entries
  const Transform* parentSeen = nullptr;
  Vec3 scale{1};
  // Shape in world units (scale baked in), centred on the collider's pose. The triangles come
  // first so that they outlive the shape that reads them.
  std::unique_ptr<btTriangleMesh> meshData;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> hull;  // a non-convex mesh's hull, for dynamic bodies
  // Analytic ray data for primitives.
  Vec3 half{0};       // box
  float radius = 0;   // sphere, capsule
  float halfLen = 0;  // capsule segment
  int axis = 1;
  // Pose of the collider (its object's pose with the centre applied).
  Vec3 pos{0};
  Quat rot{1, 0, 0, 0};
  Mat4 world{0};      // the object's matrix at the last sync
  bool fresh = true;  // added since the last full sync

  btCollisionObject query;
  bool inQuery = false;
  std::unique_ptr<btRigidBody> sim;  // a static or kinematic solid in the simulation world
  std::unique_ptr<btDefaultMotionState> simMotion;
  bool simKinematic = false;
};

struct PhysicsBodyEntry {
  RigidBody* rb = nullptr;
  size_t index = 0;
  std::vector<PhysicsEntry*> colliders;
  bool dynamic = false;
  bool dirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body with no solid collider
  std::unique_ptr<btRigidBody> dyn;
  bool shapeless = false;
  int layer = 0;
  bool detect = true;
  Vec3 com{0};  // centre of mass in the object's frame (world units, unrotated)
  float massSet = -1;
  int constraintsSet = -1;
  bool gravitySet = true;
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};
  bool placed = false;
};

struct ContactRecord {
  uint64_t key = 0;
  PhysicsEntry* a = nullptr;  // lower id
  PhysicsEntry* b = nullptr;
  bool trigger = false;
  uint32_t firstPoint = 0, pointCount = 0;  // in PhysicsImpl::points, this step only
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
  ContactPhase phase;
  bool trigger;
  PhysicsEntry *a, *b;              // valid until the first hook runs
  uint32_t firstPoint, pointCount;  // none for an exit
};

struct PhysicsImpl;

class QueryDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // The overlap filter already decided; sleeping and kinematic pairs still count here.
  bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }
  bool needsResponse(const btCollisionObject*, const btCollisionObject*) override { return false; }
};

struct QueryPairFilter : btOverlapFilterCallback {
  PhysicsImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct SimPairFilter : btOverlapFilterCallback {
  PhysicsImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// For contacts, a sphere against a box is met in closed form: the library's default sends the
// pair through its general convex solver, and every robot's body sphere rests on a floor box each
// step. The simulation keeps the general solver, so where the patrols stand, down to its
// rounding, stays as it was.
struct SphereBoxPairs {
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  SphereBoxPairs() { boxSphere.m_swapped = true; }
  void use(btCollisionDispatcher& d) {
    d.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    d.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  }
};

struct PhysicsImpl {
  static constexpr float kQueryPrediction = 2, kSimPrediction = 4;

  PhysicsImpl(Engine& e, Physics& p);
  ~PhysicsImpl();

  Engine& engine;
  Physics& owner;
  SphereBoxPairs sphereBoxPairs;  // outlives the dispatchers below, which point at it

  btDefaultCollisionConfiguration qConfig;
  QueryDispatcher qDispatcher{&qConfig};
  btDbvtBroadphase qBroadphase;
  btCollisionWorld qWorld{&qDispatcher, &qBroadphase, &qConfig};
  QueryPairFilter qFilter;

  btDefaultCollisionConfiguration sConfig;
  btCollisionDispatcher sDispatcher{&sConfig};
  btDbvtBroadphase sBroadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld sWorld{&sDispatcher, &sBroadphase, &solver, &sConfig};
  SimPairFilter sFilter;

  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
  std::vector<PhysicsEntry*> freshEntries;
  // The colliders that spoke since the step's last sync (moved, changed, added); a removed one
  // leaves a null.
  std::vector<PhysicsEntry*> dirty;
  std::vector<PhysicsEntry*> syncScratch;       // the colliders a partial sync visits
  std::vector<const PhysicsEntry*> fanScratch;  // the colliders a ray fan's box meets
  // Per layer, the stamp of the last change queries could see (a collider on it came, went, moved
  // or changed): a caller that keeps what a query found may keep it while the stamps stand. One
  // counter for every server, so a stamp never repeats.
  uint64_t layerVersion[32] = {};
  static inline uint64_t queryStamps = 0;
  void queryChanged(const PhysicsEntry& e) { layerVersion[static_cast<uint32_t>(e.layer) & 31u] = ++queryStamps; }
  uint64_t layersStamp(uint32_t mask) const {
    uint64_t s = 0;
    for (int l = 0; l < 32; ++l)
      if ((mask >> l) & 1u) s = std::max(s, layerVersion[l]);
    return s;
  }
  uint32_t nextId = 1;
  uint32_t ignore[32] = {};  // bit b of row a: layers a and b do not meet
  bool matrixDirty = false;
  bool attachDirty = false;
  uint64_t syncedFrame = ~0ull, syncedStep = ~0ull;
  std::vector<ContactRecord> contacts;  // sorted by key
  // Scratch of each step, kept to reuse their storage.
  std::vector<ContactRecord> current;
  std::vector<ContactEvent> eventScratch;  // storage of the contact events, kept between steps
  // The colliders of the events that may be delivered, held by handle once hooks may run.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> heldScratch;
  uint64_t dispatches = 0;
  std::vector<ContactPoint> points;  // normals point from b toward a
  Collision scratch;
  std::vector<ColliderListener*> listeners;
  size_t dynamicCount = 0;
  bool simulating = false;  // the last step ran the simulation world

  // Registration.
  void add(Collider* c);
  void remove(Collider* c);
  void addBody(RigidBody* rb);
  void removeBody(RigidBody* rb);
  void clearAll();

  // Sync.
  void queue(PhysicsEntry& e) {
    if (e.queued) return;
    e.queued = true;
    e.dirtySlot = dirty.size();
    dirty.push_back(&e);
  }
  void unqueue(PhysicsEntry& e) {
    if (!e.queued) return;
    dirty[e.dirtySlot] = nullptr;
    e.queued = false;
  }
  void ensureSynced();
  // The dirty colliders at steps and on request (`all`); between steps, those bodies move and new
  // ones.
  void sync(bool step, float dt, bool all);
  void syncEntry(PhysicsEntry& e);
  bool poseEntry(PhysicsEntry& e, const Mat4* world = nullptr);  // true when the pose changed
  void syncBody(PhysicsBodyEntry& b, bool step, float dt, bool deferMoves = false);
  void refreshAttachments();
  void attach(PhysicsEntry& e, PhysicsBodyEntry* b);
  PhysicsBodyEntry* findBody(const Collider& c) const;
  void buildShape(PhysicsEntry& e, const ShapeParams& p, const Vec3& lossyScale);
  int layerOf(const GameObject& go, bool& warned) const;
  void readdQuery(PhysicsEntry& e);
  void updateSimRep(PhysicsEntry& e);
  void removeSimRep(PhysicsEntry& e);
  void rebuildBody(PhysicsBodyEntry& b);
  void teardownBody(PhysicsBodyEntry& b);
  btTransform bodyFrame(const PhysicsBodyEntry& b, const Vec3& pos, const Quat& rot) const;

  // Step and contacts.
  void step(float dt);
  void gatherContacts(std::vector<ContactRecord>& out);
  void dispatchContacts();
  void deliverSide(Collider* self, Collider* other, const ContactEvent& ev, bool flip);
  bool heard(PhysicsEntry& e);
  void dropContactsOf(PhysicsEntry* e);

  // Filters.
  bool layersMeet(int a, int b) const { return !(ignore[a & 31] >> (b & 31) & 1u); }
  bool contactAllowed(const PhysicsEntry& a, const PhysicsEntry& b) const;
  bool hitsTriggers(QueryTriggers q) const {
    return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && owner.queriesHitTriggers);
  }

  // Queries.
  bool rayEntry(const PhysicsEntry& e, const Vec3& o, const Vec3& d, float maxDist, float& t, Vec3& n) const;
  void fillHit(const PhysicsEntry& e, const Vec3& o, const Vec3& d, float t, const Vec3& n, RaycastHit& hit) const;
  std::vector<PhysicsEntry*> overlapping(const Vec3& center, float radius, uint32_t mask, bool triggers);

  void notifyAdded(Collider& c);
  void notifyRemoved(Collider& c);
  void notifyChanged(Collider& c);
};

inline void PhysicsEntry::transformChanged() { impl->queue(*this); }

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 tv3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat tvq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Small helpers every part of the physics server shares.
namespace physics_detail {
inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline PhysicsEntry* entryOf(const btCollisionObject* o) {
  return (o && o->getUserIndex() == 1) ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}
}  // namespace physics_detail

}  // namespace tv
