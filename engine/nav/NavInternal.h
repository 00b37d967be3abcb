#pragma once
// Recast/Detour side of the navigation server.
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace tv {

class Engine;

enum class NavRole { None, Floor, Wall };

// A collider or obstacle as last baked: its triangles in world space.
struct NavSource {
  Ref<Component> owner;
  NavRole role = NavRole::None;
  bool dirty = false;
  bool baked = false;
  bool moving = false;
  double movedAt = 0;
  Bounds bounds;  // of the baked triangles
  std::vector<float> verts;
  std::vector<int> tris;
  bool twoSided = false;  // mesh floors may face either way
  float cellSize = 0;     // a floor's own coarser cells (NavMeshModifier), 0 for the mesh's
  // Obstacles only: where and how it was carved, and where it was last seen.
  Vec3 carvedAt{0};
  Vec3 lastSeen{0};
  bool fresh = true;
  std::vector<float> shapeKey;
};

struct NavAgentState {
  NavMeshAgent* agent = nullptr;
  size_t index = 0;
  dtPathCorridor corridor;
  dtLocalBoundary boundary;
  bool placed = false;
  bool warnedOff = false;
  Vec3 pos{0};          // on the mesh
  Vec3 lastWritten{0};  // where this agent last put its object (mesh spot plus base offset)
  bool wrote = false;
  Vec3 vel{0}, dvel{0};
  bool hasPath = false;
  Vec3 dest{0};
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  bool destWaiting = false;  // destAsked is planned once the tiles round both ends are in
  Vec3 destAsked{0};
  uint64_t meshVersion = 0;
  float topologyTimer = 0;
  // Path and distance, worked out when asked and kept until the agent moves or replans.
  mutable bool cacheValid = false;
  mutable NavMeshPath pathCache;
  mutable float remainingCache = 0;
  Vec3 steer{0};
  bool arrived = false;
  uint64_t boundaryWholeAt = 0;  // the mesh version at which every polygon of `boundary` was there
  Ref<RigidBody> body;           // the body this agent leads while it moves the object
  bool driving = false;
};

struct NavImpl {
  NavImpl(Engine& e, NavMesh& o);
  ~NavImpl();

  Engine& engine;
  NavMesh& owner;
  NavBuildSettings s;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  // Working lists of the agent update and the corner queries, kept so a frame allocates nothing.
  std::vector<Vec3> avoidNext;
  std::vector<std::pair<float, const NavAgentState*>> avoidNear;
  std::vector<std::pair<float, size_t>> avoidAlongX;  // placed agents by where they stand along x
  std::vector<size_t> avoidCandidates;                // of one agent, in agent order
  struct LooseObstacle {
    Vec3 at;
    float radius;
  };
  std::vector<LooseObstacle> avoidObstacles;  // obstacles not carved into the mesh, this frame
  std::vector<dtPolyRef> steerPath;           // a corridor's path before it was straightened
  mutable std::vector<float> cornerPts;
  mutable std::vector<unsigned char> cornerFlags;
  mutable std::vector<dtPolyRef> cornerRefs;
  dtObstacleAvoidanceQuery* avoid = nullptr;
  dtQueryFilter filter;
  float tileWidth = 0;
  uint64_t version = 1;

  // Sources by the order they came in, so that every bake sees them in the same order.
  std::map<uint64_t, NavSource> colliders;
  std::map<uint64_t, NavSource> obstacles;
  std::unordered_map<const void*, uint64_t> sourceIds;
  uint64_t nextSourceId = 1;
  mutable std::vector<const NavSource*> floors;  // baked floors, for standing agents on them
  mutable bool floorsDirty = true;
  size_t movingCount = 0;  // walls waiting to settle
  std::set<std::pair<int, int>> dirtyTiles;
  std::set<std::pair<int, int>> tiles;  // present in the mesh
  bool anyDirty = false;
  std::vector<uint64_t> dirtyIds;  // colliders to look at again
  bool flushing = false;
  bool spreading = false;    // a crowd over this batch: nothing is baked out of the frames' share
  uint64_t spreadFrame = 0;  // the frame that found the crowd

  std::vector<std::unique_ptr<NavAgentState>> agents;

  void reset(const NavBuildSettings& settings);
  // Bakes what is pending, at most limit tiles of it.
  void flush(size_t limit = SIZE_MAX);
  // Before a question about these points: bakes a small change whole, and of a big batch only the
  // tiles still pending at or next to the points' (the rest keeps to the frames' share).
  void flushFor(std::initializer_list<Vec3> points);
  void refresh();  // sources looked at again, their tiles marked
  void bake(size_t limit);
  // The pending tiles at or next to each point's, baked now.
  void bakeNear(const std::vector<Vec3>& points);
  void bakeTiles(const std::vector<std::pair<int, int>>& todo);
  bool waitingNear(const Vec3& p) const;  // a pending tile at or next to p's
  // Latches spreading for the batch once more than crowdTiles pending tiles lie round the agents.
  bool spread();
  bool held(const Vec3& p) const { return spreading && waitingNear(p); }  // an agent here waits
  // The pending tiles round the agents that wait (their spot, then a destination asked), in agent
  // order, at most limit of them.
  void crowdTodo(size_t limit, std::vector<std::pair<int, int>>& todo) const;
  size_t frameBudget() const;
  NavRole classify(const Collider& c) const;
  void markDirty(uint64_t id, NavSource& src);
  void refreshSource(NavSource& src, NavRole role, bool fromCollider);
  void dirtyBounds(const Bounds& b);
  // A tile's mesh data, built from the sources alone (touches nothing else, so tiles build side
  // by side); warning says why there is none when that needs saying.
  struct TileData {
    int tx = 0, tz = 0;
    unsigned char* data = nullptr;
    int size = 0;
    std::string warning;
  };
  TileData makeTile(int tx, int tz) const;
  void buildTiles(const std::vector<std::pair<int, int>>& todo);
  void checkObstacles(double now);

  // Queries.
  dtPolyRef nearest(const Vec3& p, Vec3& onMesh, const float* ext = nullptr) const;
  bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  float floorHeightAt(const Vec3& p, bool& found) const;
  Vec3 onFloor(const Vec3& p) const;  // the same point on the floor's own face, when there is one

  // Agents.
  NavAgentState* add(NavMeshAgent* a);
  void remove(NavMeshAgent* a);
  bool place(NavAgentState& st, const Vec3& at);
  bool plan(NavAgentState& st, const Vec3& target);
  void replanAll();
  void moveTo(NavAgentState& st, const Vec3& p);
  void updateAgents(float dt);
  void steer(NavAgentState& st, float dt);
  void writeBack(NavAgentState& st, float dt);
  void fillPath(const NavAgentState& st) const;
  bool setDestination(NavAgentState& st, const Vec3& target);
  void lead(NavAgentState& st);
};

inline const float* fv(const Vec3& v) { return &v.x; }

}  // namespace tv
