#pragma once
// The navigation server: a tiled nav mesh baked from the colliders of the loaded scenes, kept up
// to date as colliders and carving obstacles come and go, path queries, and the agents.
//
//   tv::NavMesh* nav = tv::NavMesh::install(engine);   // tests: one line (adds physics too)
//   tv::NavMeshPath path;
//   nav->calculatePath(from, to, path);                 // complete, partial or invalid
//
// What shapes the mesh. Only colliders that nothing moves count (no rigid body, no agent):
// - floors: non-trigger colliders on the floor layer (8); their upward faces are walkable;
// - walls: non-trigger colliders on a wall layer (13) or tagged "Wall", and carving obstacles;
//   they cut the floor wherever they leave less than an agent's height of headroom, widened by
//   the agent radius.
// A collider whose object carries a NavMeshModifier with ignoreFromBuild set shapes nothing (a floor
// that only catches taps and falling things, beyond where anyone walks).
// Everything else (terminals, goals, props, triggers) leaves the floor whole, so agents walk up
// to it and touch it; give a prop a carving NavMeshObstacle when it must block the way. A wall
// that moves stops shaping the mesh until it has stood still for half a second.
// Changes are baked at the next frame's agent update, or at once by the next query. A big batch
// (more than tilesPerFrame tiles: a section streamed in) is baked that many tiles a frame instead,
// so no frame stalls; a query or an agent at one of its tiles still waiting has the pending tiles
// round it baked at once, unless a crowd stands over the batch (crowdTiles): then agents wait for
// their tiles instead. flush() bakes the rest at once.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"

namespace tv {

struct NavImpl;

struct NavBuildSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;  // degrees
  float cellSize = 0.15f;
  float cellHeight = 0.1f;
  int tileSize = 48;  // cells along a tile's side (smaller tiles rebake faster, bake slower)
  // Of a big batch, baked by each frame's agent update: a tile takes about 1.3 ms of CPU, so a
  // share of 8 keeps the frame (its game thread and the bake's threads together) within 16.7 ms.
  int tilesPerFrame = 8;
  // A crowd spread over a big batch (a scene just loaded with its figures over most of its
  // tiles): more pending tiles than this round the agents, and the batch keeps to the frames'
  // share alone, the agents' tiles first. Agents by a pending tile wait, unplaced, and come alive
  // once it is in; questions are answered on what is in. At or below it (every other scene and
  // section: 45 at most) an agent or a question has the tiles round it baked at once.
  int crowdTiles = 96;
  int floorLayer = 8;
  uint32_t wallLayers = 1u << 13;
  std::string wallTag = "Wall";
  float minRegionArea = 1.0f;  // square metres; smaller islands are dropped
};

struct NavMeshHit {
  Vec3 position{0};
  float distance = 0;
  bool hit = false;
};

// Bake settings a scene may carry (a wide open scene wants bigger cells); applied when enabled.
class NavMeshSettings : public Component {
 public:
  NavBuildSettings settings;
  void onEnable() override;
};

// How its object's colliders are baked; read when the collider is next looked at.
class NavMeshModifier : public Component {
 public:
  bool ignoreFromBuild = false;  // shapes nothing
  // A wide flat floor may ask for coarser cells (cheaper to bake): a tile whose floors all ask for
  // the same size, one that divides the tile's width, is baked with it.
  float cellSize = 0;
};

class NavMesh : public Service, public ColliderListener {
 public:
  // Adds the server (and physics, which it reads colliders from) unless it is there.
  static NavMesh* install(Engine& engine);

  NavMesh(Engine& engine, Physics& physics);
  ~NavMesh() override;

  const NavBuildSettings& settings() const { return settings_; }
  // New settings re-bake the whole mesh.
  void setSettings(const NavBuildSettings& s);

  // A path between two points near the mesh. True for a complete or a partial path (to the
  // reachable point nearest the target); false, with an invalid empty path, when either end is
  // off the mesh.
  bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  // The nearest point of the mesh within maxDistance.
  bool samplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance);

  // Bakes what is pending now.
  void flush();
  int tileCount() const;
  // Bumped each time tiles are rebuilt.
  uint64_t version() const;

  // Service hooks.
  void afterUpdate(Engine& engine, float dt) override;
  void sceneLoaded(Engine& engine, Scene& scene) override;
  void shutdown(Engine& engine) override;

  // Collider changes from the physics server.
  void colliderAdded(Collider& c) override;
  void colliderRemoved(Collider& c) override;
  void colliderChanged(Collider& c) override;

  // Called by the components.
  void addAgent(NavMeshAgent* a);
  void removeAgent(NavMeshAgent* a);
  void addObstacle(NavMeshObstacle* o);
  void removeObstacle(NavMeshObstacle* o);

  NavImpl& impl() { return *impl_; }

 private:
  Engine& engine_;
  Physics* physics_;
  NavBuildSettings settings_;
  std::unique_ptr<NavImpl> impl_;
};

}  // namespace tv
