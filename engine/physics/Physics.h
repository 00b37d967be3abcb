#pragma once
// The physics server: colliders, rigid bodies, 32 layers with a collision matrix, ray and sphere
// queries, and contact tracking of its own (enter, stay, exit for triggers and solid contacts,
// kinematic pairs included), delivered after each step.
//
//   tv::Physics* physics = tv::Physics::install(engine);   // tests: one line
//   tv::RaycastHit hit;
//   if (physics->raycast(origin, dir, 7.5f, 2108416u, hit)) ...
//
// Queries see the world as of the last sync. Each physics step reads every collider that moved
// or changed (a collider's fields change through its setters); between steps, the first query of
// a step or frame reads the colliders that bodies carry and those added since the step (so fields
// set right after adding count). A collider without a body that code moves shows at the next
// step; call syncTransforms() when a query must see such a move at once.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace tv {

class Collider;
class RigidBody;
class GameObject;
class Transform;
struct PhysicsImpl;
struct PhysicsEntry;

// Whether a query meets trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;       // the collider's object
  RigidBody* rigidbody = nullptr;         // the body the collider moves with, if any
  GameObject* rigidbodyObject = nullptr;  // that body's object
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  // The body's transform when there is a body, else the collider's.
  Transform* transform() const;
};

// Told about colliders coming, going and changing (the navigation bake listens). Pose changes
// are reported only for colliders that no body moves.
class ColliderListener {
 public:
  virtual ~ColliderListener() = default;
  virtual void colliderAdded(Collider&) {}
  virtual void colliderRemoved(Collider&) {}
  virtual void colliderChanged(Collider&) {}
};

// What a ray fan gathered, kept by whoever casts fans again and again from places near each other
// (a sight cone): a later fan on the same layers whose box lies inside the kept box casts against
// the kept colliders without gathering, as long as none on those layers came, went, moved or
// changed. The hits are the same either way.
class RayFanKeep {
 public:
  // How far past the fan's own box a gathering reaches, so small moves keep what it found.
  float margin = 1.0f;

 private:
  friend class Physics;
  const PhysicsImpl* impl_ = nullptr;
  Vec3 lo_{0}, hi_{0};
  uint32_t mask_ = 0;
  bool triggers_ = false, meshes_ = false;
  uint64_t stamp_ = 0;
  std::vector<const PhysicsEntry*> near_;
};

class Physics : public Service {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rays longer than this are cut to it (a level is far smaller; floats stay precise).
  static constexpr float kMaxRayLength = 100000.0f;

  // Adds the server to the engine unless it is there; returns it.
  static Physics* install(Engine& engine);
  static uint32_t layerMask(std::initializer_list<int> layers);

  explicit Physics(Engine& engine);
  ~Physics() override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);
  // Default for queries that pass QueryTriggers::UseGlobal.
  bool queriesHitTriggers = true;
  // Sync before every query (slow; for tools that move things and cast at once).
  bool autoSyncTransforms = false;

  // First hit along a ray from a point. A ray that starts inside a collider does not hit it.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
               uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider along the ray, nearest first, one hit each.
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A sphere swept along a ray; colliders it overlaps at the start are passed over.
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                  RaycastHit& hit, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool checkSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Rays from one point, one per direction, all with the same reach: the colliders in the box the
  // rays sweep are gathered once and each ray is cast against those alone. hits[i] is what
  // raycast(origin, directions[i], ...) gives (no collider: no hit); returns how many rays hit.
  // For a sight cone's fan of many rays that would each walk the broadphase; `keep` carries what
  // was gathered from one fan to the next.
  int raycastFan(const Vec3& origin, std::span<const Vec3> directions, float maxDistance, uint32_t layerMask,
                 std::span<RaycastHit> hits, QueryTriggers triggers = QueryTriggers::UseGlobal,
                 RayFanKeep* keep = nullptr);
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  // The collision matrix: pairs of ignored layers make no contacts and do not push each other.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  // Reads every transform into the world now.
  void syncTransforms();

  // Colliders registered now (enabled, on active objects), in registration order.
  std::vector<Collider*> colliders() const;
  // Pairs in contact after the last step (tests and diagnostics).
  size_t contactPairCount() const;

  void addListener(ColliderListener* l);
  void removeListener(ColliderListener* l);

  // Service hooks.
  void physicsStep(Engine& engine, float dt) override;
  void shutdown(Engine& engine) override;

  // Called by the components.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(RigidBody* rb);
  void removeBody(RigidBody* rb);

 private:
  Engine& engine_;
  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace tv
