/*
 * Turns the scene's colliders and carving obstacles into a tiled walkable mesh with Recast, keeps
 * it in step with changes, and answers path and nearest-point questions through Detour. A collider
 * change just marks its source and obstacles are polled; refresh() then compares triangles with
 * the baked ones and puts the touched tiles in dirtyTiles. A bake takes tiles out of that set,
 * builds them on several threads and swaps them into the mesh on the calling thread. Rebuilt tiles
 * make old polygon refs invalid, so a bake ends by having agents plan again. The frame update
 * bakes a limited share before it moves the agents, and questions from outside go through
 * flushFor() before they read the mesh.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavInternal.h"
#include "engine/physics/RigidBody.h"

namespace tv {

namespace {

// Detour with 32-bit refs wants at least 10 bits left for its salt: 32 - 12 - 10 is exactly 10, so
// neither this nor the polygon limit can be doubled unless the other is halved.
constexpr int kMaxTiles = 4096;
constexpr int kMaxPolysPerTile = 1024;  // 12 + 10 bits of a 32-bit poly ref
constexpr int kMaxPath = 1024;
// How long a moved wall must go without another change, in real time rather than game time, before
// it is baked in again.
constexpr float kSettleSeconds = 0.5f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 vertexAt(const std::vector<float>& v, int i) { return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; }

// Takes half extents. The three low bits of the corner number pick the signs of x, y and z: corner
// 5 (binary 101) is +x, -y, +z. The triangle table below depends on this numbering.
void appendBox(const Vec3& pos, const Quat& rot, const Vec3& h, std::vector<float>& verts, std::vector<int>& tris) {
  int base = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    Vec3 c((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Vec3 w = pos + rot * c;
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  // Wound so that each face's normal points outward, which makeTile relies on to tell a top from a
  // bottom. The top's first triangle 2, 6, 3 runs along +z and then +x, and z cross x points up.
  static const int kTris[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6,
                                1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7};
  for (int i : kTris) tris.push_back(base + i);
}

void obstacleTriangles(const NavMeshObstacle& o, std::vector<float>& v, std::vector<int>& t) {
  const Transform& tr = *o.transform();
  Vec3 s = tr.lossyScale();
  // A mirrored object has negative scale, which would turn the box inside out; the size is taken
  // without its sign.
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  Vec3 pos = tr.transformPoint(o.center);
  if (o.shape == NavMeshObstacleShape::Box) {
    appendBox(pos, tr.rotation(), glm::abs(o.size) * s * 0.5f, v, t);
  } else {
    // Any other shape is carved as an upright square box round its circle, so the object's
    // rotation turns the centre offset but not the box. The wider of the x and z scales is used so
    // the box covers the shape in both directions.
    float r = std::fabs(o.radius) * std::max(s.x, s.z);
    appendBox(pos, Quat(1, 0, 0, 0), Vec3(r, std::fabs(o.height) * s.y * 0.5f, r), v, t);
  }
}

// The nine tiles at and round p's (none for a point that is not a number).
template <class F>
void forRound(const Vec3& p, float tileWidth, F&& f) {
  if (!finite(p)) return;
  // Rounds down rather than towards zero, so that x = -0.5 falls in tile -1 and not in tile 0.
  const int tx = static_cast<int>(std::floor(p.x / tileWidth)), tz = static_cast<int>(std::floor(p.z / tileWidth));
  for (int dx = -1; dx <= 1; ++dx)
    for (int dz = -1; dz <= 1; ++dz) f(std::pair<int, int>{tx + dx, tz + dz});
}

}  // namespace

// ---------------------------------------------------------------- set-up

NavImpl::NavImpl(Engine& e, NavMesh& o) : engine(e), owner(o) {
  // makeTile gives walkable polygons flag 1 and others 0, so this filter is what keeps queries on
  // walkable ground.
  filter.setIncludeFlags(1);
  filter.setExcludeFlags(0);
  avoid = dtAllocObstacleAvoidanceQuery();
  // Room for 8 circles and 16 wall segments in one avoidance query; Detour ignores what is added
  // beyond that.
  avoid->init(8, 16);
  reset(o.settings());
}

NavImpl::~NavImpl() {
  // The agent components may outlive this object, so the pointer each has into the state freed
  // here is cleared.
  for (auto& st : agents) st->agent->state_ = nullptr;
  dtFreeObstacleAvoidanceQuery(avoid);
  // The query holds a pointer to the mesh, so it goes first.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Starts over with an empty mesh under corrected settings. It bakes nothing itself: the sources
// are set to be looked at again, and the next flush begins to bring the tiles in.
void NavImpl::reset(const NavBuildSettings& settings) {
  s = settings;
  auto fix = [&](float& v, float lo, float fallback, const char* what) {
    // Written as "not at least" so that NaN, which fails every comparison, is caught along with
    // values that are too small.
    if (!(v >= lo) || !std::isfinite(v)) {
      engine.log().warnf("navigation: setting {} = {} is not usable; using {}", what, v, fallback);
      v = fallback;
    }
  };
  NavBuildSettings d;
  fix(s.cellSize, 0.01f, d.cellSize, "cellSize");
  fix(s.cellHeight, 0.01f, d.cellHeight, "cellHeight");
  fix(s.agentRadius, 0.0f, d.agentRadius, "agentRadius");
  fix(s.agentHeight, 0.05f, d.agentHeight, "agentHeight");
  fix(s.agentMaxClimb, 0.0f, d.agentMaxClimb, "agentMaxClimb");
  fix(s.agentMaxSlope, 0.0f, d.agentMaxSlope, "agentMaxSlope");
  fix(s.minRegionArea, 0.0f, d.minRegionArea, "minRegionArea");
  // With a share below one tile the frame update would call bake() with no room and a big batch
  // would never come in.
  if (s.tilesPerFrame < 1) {
    engine.log().warnf("navigation: tilesPerFrame {} is not usable; using {}", s.tilesPerFrame, d.tilesPerFrame);
    s.tilesPerFrame = d.tilesPerFrame;
  }
  if (s.tileSize < 16 || s.tileSize > 512) {
    engine.log().warnf("navigation: tileSize {} is not usable; using {}", s.tileSize, d.tileSize);
    s.tileSize = d.tileSize;
  }
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  mesh = dtAllocNavMesh();
  // A tile's side in world units: 64 cells of 0.25 make 16.
  tileWidth = s.tileSize * s.cellSize;
  dtNavMeshParams p{};
  // Tile 0,0 starts at the world's origin. forRound, dirtyBounds and makeTile all work out tile
  // positions from that, so a different origin here would put the tiles in the wrong place.
  p.orig[0] = p.orig[1] = p.orig[2] = 0;
  p.tileWidth = p.tileHeight = tileWidth;
  p.maxTiles = kMaxTiles;
  p.maxPolys = kMaxPolysPerTile;
  mesh->init(&p);
  query = dtAllocNavMeshQuery();
  query->init(mesh, 8192);
  tiles.clear();
  dirtyTiles.clear();
  // The crowd latch belongs to the batch that has just been thrown away.
  spreading = false;
  for (auto& [k, src] : colliders) {
    // Cleared so that refreshSource does not take the unchanged triangles as already in the mesh
    // and stop early.
    src.baked = false;
    markDirty(k, src);
  }
  // Obstacles need no mark: checkObstacles goes through them on each refresh and carves again
  // whatever should be carved and is not baked.
  for (auto& [k, src] : obstacles) src.baked = false;
  ++version;
  // Their corridors hold polygon refs into the mesh that was freed, so they have to be placed
  // afresh.
  for (auto& st : agents) st->placed = false;
}

// ---------------------------------------------------------------- what shapes the mesh

void NavImpl::markDirty(uint64_t id, NavSource& src) {
  // The flag keeps a collider that changes many times between two refreshes in the list just once.
  if (!src.dirty) {
    src.dirty = true;
    dirtyIds.push_back(id);
  }
  anyDirty = true;
}

// Decides what a collider means to the bake, with the first match winning: an object on the floor
// layer is a floor even when it also has the wall tag.
NavRole NavImpl::classify(const Collider& c) const {
  if (!c.isActiveAndEnabled() || c.isTrigger()) return NavRole::None;
  // Anything that moves (bodies, agents) or carves by itself stays out.
  if (c.attachedRigidbody()) return NavRole::None;
  const GameObject* go = c.gameObject();
  // An agent is looked for up the parents, so that colliders on its child parts stay out too; an
  // obstacle counts only on the collider's own object.
  if (go->getComponentInParent<NavMeshAgent>() || go->getComponent<NavMeshObstacle>()) return NavRole::None;
  if (const auto* m = go->getComponent<NavMeshModifier>(); m && m->ignoreFromBuild) return NavRole::None;
  if (go->layer == s.floorLayer) return NavRole::Floor;
  // The range check comes first because shifting a 32-bit mask by a negative amount or by 32 or
  // more is undefined.
  bool wallLayer = go->layer >= 0 && go->layer < 32 && ((s.wallLayers >> go->layer) & 1u);
  if (wallLayer || (!s.wallTag.empty() && go->tag == s.wallTag)) return NavRole::Wall;
  return NavRole::None;
}

void NavImpl::dirtyBounds(const Bounds& b) {
  // The border makeTile adds round a tile at the mesh's own cell size. With radius 0.5 and cells
  // of 0.2 it is 3 + 3 cells, or 1.2 units, so an object 1 unit outside a tile still shapes that
  // tile and has to dirty it.
  float margin = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  if (!finite(b.min) || !finite(b.max)) return;
  int x0 = static_cast<int>(std::floor((b.min.x - margin) / tileWidth));
  int x1 = static_cast<int>(std::floor((b.max.x + margin) / tileWidth));
  int z0 = static_cast<int>(std::floor((b.min.z - margin) / tileWidth));
  int z1 = static_cast<int>(std::floor((b.max.z + margin) / tileWidth));
  long count = long(x1 - x0 + 1) * long(z1 - z0 + 1);
  if (count > kMaxTiles) {
    engine.log().warnf(
        "navigation: a floor {:.0f} by {:.0f} m needs more than {} tiles; only its middle is baked "
        "(raise cellSize for big scenes)",
        b.max.x - b.min.x, b.max.z - b.min.z, kMaxTiles);
    // Half of the square root of the limit: 64 / 2 = 32, so the window runs from centre - 32 to
    // centre + 31, 64 tiles a side. The max and min below keep it inside the real range: 10 by
    // 1000 tiles becomes 10 by 64.
    int side = static_cast<int>(std::sqrt(double(kMaxTiles))) / 2;
    int cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    x0 = std::max(x0, cx - side);
    x1 = std::min(x1, cx + side - 1);
    z0 = std::max(z0, cz - side);
    z1 = std::min(z1, cz + side - 1);
  }
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) dirtyTiles.insert({x, z});
}

// Brings one source up to date with its component. When its triangles changed, the tiles under the
// old and the new bounds are marked; the tiles themselves are rebuilt by a later bake.
void NavImpl::refreshSource(NavSource& src, NavRole role, bool fromCollider) {
  double now = engine.time().realtimeSinceStartup();
  // The cached floor list depends on role and baked, which may change below.
  floorsDirty = true;
  if (role == NavRole::None) {
    // The old bounds are what says which tiles still hold this source, so they are marked before
    // it is dropped.
    if (src.baked) dirtyBounds(src.bounds);
    src.baked = false;
    if (src.moving) --movingCount;
    src.moving = false;
    src.role = role;
    src.verts.clear();
    src.tris.clear();
    return;
  }
  std::vector<float> v;
  std::vector<int> t;
  if (fromCollider)
    static_cast<Collider*>(src.owner.get())->worldTriangles(v, t);
  else
    obstacleTriangles(*static_cast<NavMeshObstacle*>(src.owner.get()), v, t);
  for (float f : v)
    if (!std::isfinite(f)) return;                              // an object with a broken pose does not shape the mesh
  if (src.baked && src.role == role && v == src.verts) return;  // nothing the bake sees changed
  // Each further change while it moves restarts the settling time. Once that has run out,
  // refresh() clears moving and marks the collider, and the next call gets past this point and
  // bakes it.
  if (fromCollider && src.moving) {
    src.movedAt = now;
    return;
  }
  // Floors do not take this way: a moved floor is baked again at once. Obstacles have their own
  // stillness rule in checkObstacles.
  if (fromCollider && src.baked && src.role == role && role == NavRole::Wall) {
    // A wall on the move leaves the mesh until it has settled.
    src.moving = true;
    ++movingCount;
    src.movedAt = now;
    dirtyBounds(src.bounds);
    src.baked = false;
    src.verts.clear();
    src.tris.clear();
    return;
  }
  // Only a modifier asking for cells coarser than the mesh's counts; otherwise 0 stands for the
  // mesh's own size.
  src.cellSize = 0;
  if (fromCollider)
    if (const auto* m = src.owner->gameObject()->getComponent<NavMeshModifier>(); m && std::isfinite(m->cellSize))
      src.cellSize = m->cellSize > s.cellSize ? m->cellSize : 0;
  // Both places need new tiles: the old one to lose the source, and the new one, marked once the
  // bounds are replaced, to gain it.
  if (src.baked) dirtyBounds(src.bounds);
  src.verts = std::move(v);
  src.tris = std::move(t);
  src.bounds = Bounds::ofPoints(src.verts);
  src.role = role;
  // A source without triangles counts as not baked, so its bounds are never used to mark or pick
  // tiles.
  src.baked = !src.verts.empty();
  if (src.baked) dirtyBounds(src.bounds);
}

// Compares each obstacle with how it was last carved, and carves, moves or removes it where the
// two differ.
void NavImpl::checkObstacles(double now) {
  for (auto& [key, src] : obstacles) {
    auto* o = static_cast<NavMeshObstacle*>(src.owner.get());
    if (!o) continue;
    const Transform& t = *o->transform();
    Vec3 p = t.position();
    if (!finite(p)) continue;
    if (src.fresh) {
      // Placed right after it was made: that is where it starts, not a move.
      src.fresh = false;
      src.lastSeen = p;
    }
    // The stillness clock restarts whenever the obstacle moves.
    if (glm::distance(p, src.lastSeen) > 1e-4f) {
      src.lastSeen = p;
      src.movedAt = now;
    }
    bool still = now - src.movedAt >= std::max(0.0f, o->timeToStationary);
    bool want = o->carving && (!o->carveOnlyStationary || still);
    if (!want) {
      // Takes the hole out of the mesh; baked goes false, so the obstacle is carved again as soon
      // as it qualifies.
      if (src.baked) refreshSource(src, NavRole::None, false);
      continue;
    }
    Quat r = t.rotation();
    Vec3 sc = t.lossyScale();
    // Position is left out on purpose, since it has its own tolerance below. Any change of shape,
    // size, scale or rotation recarves at once.
    std::vector<float> shapeKey = {
        float(o->shape), o->center.x, o->center.y, o->center.z, o->size.x, o->size.y, o->size.z, o->radius,
        o->height,       sc.x,        sc.y,        sc.z,        r.x,       r.y,       r.z,       r.w};
    // The distance is measured from where it was carved, not from the last frame. With a threshold
    // of 0.1, steps of 0.04 keep the old hole twice and recarve on the third.
    if (src.baked && glm::distance(p, src.carvedAt) <= o->moveThreshold && shapeKey == src.shapeKey) continue;
    src.shapeKey = std::move(shapeKey);
    src.carvedAt = p;
    refreshSource(src, NavRole::Wall, false);
  }
}

// ---------------------------------------------------------------- baking

void NavImpl::refresh() {
  // Turns pending changes into dirty tiles without baking any. Settled walls are marked first so
  // that the same pass picks them up.
  double now = engine.time().realtimeSinceStartup();
  if (movingCount > 0)
    for (auto& [k, src] : colliders)
      if (src.moving && now - src.movedAt >= kSettleSeconds) {
        // Must be cleared before the collider is looked at again, or refreshSource would take it
        // as still moving and restart the clock.
        src.moving = false;
        --movingCount;
        markDirty(k, src);
      }
  checkObstacles(now);
  if (!anyDirty) return;
  anyDirty = false;
  // In arrival order, like the bake itself.
  auto ids = std::move(dirtyIds);
  // A moved-from vector has no promised content, so it is emptied before new ids go in.
  dirtyIds.clear();
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) {
    auto it = colliders.find(id);
    // A collider removed after it was marked leaves its id in the list; it is passed over here.
    if (it == colliders.end() || !it->second.dirty) continue;
    NavSource& src = it->second;
    src.dirty = false;
    auto* col = static_cast<Collider*>(src.owner.get());
    if (!col) continue;
    refreshSource(src, classify(*col), true);
  }
}

void NavImpl::bake(size_t limit) {
  if (dirtyTiles.empty() || limit == 0) return;
  // The first tiles in grid order, so a batch spread over frames comes in the same way every run;
  // a crowd waiting on the batch has its own tiles first, so the figures come alive soonest.
  std::vector<std::pair<int, int>> todo;
  // A limit that covers the whole batch skips the crowd check, since nothing will be left waiting.
  if (limit < dirtyTiles.size() && spread()) {
    // The frame that finds the crowd runs the new scene's first updates (every start): it has
    // paid for the scene, and the share begins with the next one.
    if (engine.inFrame() && engine.time().frameCount() == spreadFrame) return;
    crowdTodo(limit, todo);
    // Taken out before the loop below fills the rest of the limit, so no tile is picked twice. If
    // the agents need 3 tiles of a limit of 4, the first pending one in grid order is the fourth.
    for (const auto& t : todo) dirtyTiles.erase(t);
  }
  auto it = dirtyTiles.begin();
  for (; it != dirtyTiles.end() && todo.size() < limit; ++it) todo.push_back(*it);
  dirtyTiles.erase(dirtyTiles.begin(), it);
  std::sort(todo.begin(), todo.end());
  bakeTiles(todo);
}

// Counts the different pending tiles round all agents. With crowdTiles at 20 and everything
// pending, three agents far apart reach 9, 18 and 27 and set the latch, while a whole group within
// one tile stays at 9. It then stays set until the batch is in or the mesh is reset.
bool NavImpl::spread() {
  if (spreading) return true;
  const size_t crowd = static_cast<size_t>(std::max(0, s.crowdTiles));
  // A batch that fits in one frame's share never makes a crowd, and no more tiles can lie round
  // the agents than are pending at all.
  if (dirtyTiles.size() <= frameBudget() || dirtyTiles.size() <= crowd) return false;
  std::set<std::pair<int, int>> round;
  for (const auto& st : agents) {
    forRound(st->agent->transform()->position(), tileWidth, [&](const std::pair<int, int>& t) {
      if (dirtyTiles.count(t)) round.insert(t);
    });
    if (round.size() > crowd) {
      spreading = true;
      // Outside a frame there is no first frame to spare, so the value is one no frame count
      // reaches.
      spreadFrame = engine.inFrame() ? engine.time().frameCount() : UINT64_MAX;
      engine.log().infof("navigation: {} agents stand over {} pending tiles; they wait for the frames' share",
                         agents.size(), dirtyTiles.size());
      break;
    }
  }
  return spreading;
}

void NavImpl::crowdTodo(size_t limit, std::vector<std::pair<int, int>>& todo) const {
  auto take = [&](const Vec3& p) {
    forRound(p, tileWidth, [&](const std::pair<int, int>& t) {
      // Agents standing close together share tiles; the search keeps each in the list once, as a
      // tile listed twice would be built twice.
      if (todo.size() < limit && dirtyTiles.count(t) && std::find(todo.begin(), todo.end(), t) == todo.end())
        todo.push_back(t);
    });
  };
  for (const auto& st : agents) {
    if (todo.size() >= limit) break;
    if (!st->placed) take(st->agent->transform()->position());
    if (st->destWaiting) take(st->destAsked);
  }
}

// Not bound by the frame's share: a point can bring in up to nine tiles.
void NavImpl::bakeNear(const std::vector<Vec3>& points) {
  std::vector<std::pair<int, int>> todo;
  for (const Vec3& p : points)
    forRound(p, tileWidth, [&](const std::pair<int, int>& t) {
      // erase() reports a tile only the first time, so points with overlapping surroundings do not
      // list it twice.
      if (dirtyTiles.erase(t)) todo.push_back(t);
    });
  if (todo.empty()) return;
  std::sort(todo.begin(), todo.end());  // grid order, as a frame's share comes in
  bakeTiles(todo);
}

// Callers take the tiles out of dirtyTiles first, because an empty set is how this method knows
// that the batch is complete and everyone may plan again.
void NavImpl::bakeTiles(const std::vector<std::pair<int, int>>& todo) {
  buildTiles(todo);
  ++version;
  if (dirtyTiles.empty()) {
    spreading = false;
    replanAll();
    return;
  }
  // Part of a batch: only agents whose way ran over a rebuilt tile plan again; everyone gets the
  // whole batch's new ways once it is in.
  for (auto& sp : agents) {
    NavAgentState& st = *sp;
    const dtPolyRef* path = st.corridor.getPath();
    bool stale = false;
    // Removing a tile changes its salt in Detour, so a ref into a rebuilt tile is invalid even
    // though a new tile now stands in the same spot.
    for (int i = 0; i < st.corridor.getPathCount() && !stale; ++i) stale = !mesh->isValidPolyRef(path[i]);
    if (!stale || !st.placed) continue;
    // Read before place() is handed the state, so that the new plan does not depend on what
    // placing changes in it.
    const bool had = st.hasPath;
    const Vec3 dest = st.dest;
    if (place(st, st.pos) && had) plan(st, dest);
  }
}

bool NavImpl::waitingNear(const Vec3& p) const {
  if (dirtyTiles.empty()) return false;
  bool any = false;
  forRound(p, tileWidth, [&](const std::pair<int, int>& t) { any = any || dirtyTiles.count(t) > 0; });
  return any;
}

size_t NavImpl::frameBudget() const { return static_cast<size_t>(s.tilesPerFrame); }

void NavImpl::flush(size_t limit) {
  // A flush asked for while one is running does nothing; whoever asked goes on with the mesh as it
  // stands.
  if (flushing) return;
  flushing = true;
  refresh();
  bake(limit);
  flushing = false;
}

void NavImpl::flushFor(std::initializer_list<Vec3> points) {
  if (flushing) return;
  flushing = true;
  refresh();
  // A small change is baked at once, as before; a big batch (a section streamed in) waits for the
  // frames' share, but for its tiles round the points the question is asked about (unless a crowd
  // waits on it: then the question is answered on what is in).
  if (dirtyTiles.size() <= frameBudget())
    bake(SIZE_MAX);
  else if (!spread())
    bakeNear(std::vector<Vec3>(points));
  flushing = false;
}

// Swaps the listed tiles in three steps: old ones out, new ones built in parallel, results added
// one by one. Only the middle step runs on several threads, as the Detour mesh may not be changed
// from more than one.
void NavImpl::buildTiles(const std::vector<std::pair<int, int>>& todo) {
  for (auto [tx, tz] : todo)
    if (tiles.count({tx, tz})) {
      dtTileRef ref = mesh->getTileRefAt(tx, tz, 0);
      // The null arguments fit tiles added with DT_TILE_FREE_DATA: Detour frees their data itself.
      // A tile with no floor left is simply not added again.
      if (ref) mesh->removeTile(ref, nullptr, nullptr);
      tiles.erase({tx, tz});
    }
  // Tiles are independent: a rebake of many (a level built at run time) shares the cores, and
  // the mesh gets them in the same order whatever the threads did.
  std::vector<TileData> built(todo.size());
  // Each thread draws the next index from this counter and writes only that slot of built, so the
  // results need no lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) built[i] = makeTile(todo[i].first, todo[i].second);
  };
  // The calling thread works too, so one fewer is started; a single tile starts none.
  const size_t threads = std::min<size_t>({todo.size(), usableCores(), 8});
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // All threads must be done before built is read and before the locals they refer to go out of
  // scope.
  for (auto& th : pool) th.join();
  for (TileData& t : built) {
    // Warnings are carried back in the result and logged here, which keeps the logger out of the
    // worker threads.
    if (!t.warning.empty()) engine.log().warn(t.warning);
    if (!t.data) continue;
    if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh takes ownership only when the tile was added; after a failure the data is still
      // ours to free.
      dtFree(t.data);
      engine.log().warnf("navigation: tile {},{} could not join the mesh (at most {} tiles)", t.tx, t.tz, kMaxTiles);
      continue;
    }
    tiles.insert({t.tx, t.tz});
  }
}

// Runs the Recast steps for one tile and packs the result for Detour. It may run on several
// threads at once, so it must only read the shared state. With no floor in reach it returns no
// data and no warning.
NavImpl::TileData NavImpl::makeTile(int tx, int tz) const {
  TileData out;
  out.tx = tx;
  out.tz = tz;
  // Floors that all ask for the same coarser cells get them, when those tile the tile exactly.
  float cs = s.cellSize;
  int tileCells = s.tileSize;
  {
    const float x0 = tx * tileWidth, x1 = x0 + tileWidth, z0 = tz * tileWidth, z1 = z0 + tileWidth;
    float asked = -1;
    for (auto& [k, src] : colliders) {
      if (!src.baked || src.role != NavRole::Floor || src.bounds.max.x < x0 || src.bounds.min.x > x1 ||
          src.bounds.max.z < z0 || src.bounds.min.z > z1)
        continue;
      // -1 means no floor seen yet. The first floor sets the wish, and one that differs turns it
      // into 0, the mesh's own cells, where it then stays.
      if (asked < 0) asked = src.cellSize;
      if (src.cellSize != asked) asked = 0;
    }
    const float cells = asked > 0 ? tileWidth / asked : 0;
    // The tile must keep its width. At 16 units, cells of 0.5 give 32 and are used; 0.3 gives
    // 53.33 and 2 gives only 8, so both fall back to the mesh's cells.
    if (cells >= 16 && std::fabs(cells - std::round(cells)) < 1e-3f) {
      cs = asked;
      tileCells = static_cast<int>(std::round(cells));
    }
  }
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Each is rounded to the strict side: height 1.8 in voxels of 0.25 needs 8, climb 0.4 allows 1,
  // and radius 0.5 in cells of 0.2 keeps 3 cells off walls.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // From square units to cells: an area of 2 at cells of 0.25 is 32 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = tileCells;
  // The tile is built with a rim of its neighbours' geometry, so that erosion near its edge sees
  // the walls beyond it and adjoining tiles meet.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  float margin = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = tx * tileWidth - margin;
  cfg.bmin[2] = tz * tileWidth - margin;
  cfg.bmax[0] = (tx + 1) * tileWidth + margin;
  cfg.bmax[2] = (tz + 1) * tileWidth + margin;

  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  float ymin = 1e30f, ymax = -1e30f;
  bool anyFloor = false;
  float walkableCos = std::cos(s.agentMaxSlope * kDeg2Rad);
  auto take = [&](const NavSource& src) {
    // Tested on the ground plane only, as a tile spans the full height; y bounds are gathered from
    // what is taken.
    if (!src.baked || src.bounds.max.x < cfg.bmin[0] || src.bounds.min.x > cfg.bmax[0] ||
        src.bounds.max.z < cfg.bmin[2] || src.bounds.min.z > cfg.bmax[2])
      return;
    // The source's indices start from 0, so they are shifted by the vertices already collected.
    int base = static_cast<int>(verts.size() / 3);
    verts.insert(verts.end(), src.verts.begin(), src.verts.end());
    ymin = std::min(ymin, src.bounds.min.y);
    ymax = std::max(ymax, src.bounds.max.y);
    for (size_t i = 0; i + 2 < src.tris.size(); i += 3) {
      int a = src.tris[i], b = src.tris[i + 1], c = src.tris[i + 2];
      tris.insert(tris.end(), {base + a, base + b, base + c});
      // Walls, obstacles and steep floor faces go in as not walkable instead of being skipped:
      // they still fill space, and so block the ground and the headroom under them.
      unsigned char area = RC_NULL_AREA;
      if (src.role == NavRole::Floor) {
        Vec3 va = vertexAt(src.verts, a), vb = vertexAt(src.verts, b), vc = vertexAt(src.verts, c);
        Vec3 n = glm::cross(vb - va, vc - va);
        float len = glm::length(n);
        // A triangle without area has no direction; 0 keeps it from being divided by zero.
        float up = len > 0 ? n.y / len : 0;
        // Boxes face outward, so only their tops count; a mesh floor may be wound either way.
        if (up >= walkableCos || (src.twoSided && -up >= walkableCos)) {
          area = RC_WALKABLE_AREA;
          anyFloor = true;
        }
      }
      areas.push_back(area);
    }
  };
  for (auto& [k, src] : colliders) take(src);
  for (auto& [k, src] : obstacles) take(src);
  // Also guards the lines below, since ymin and ymax hold real heights only when something was
  // taken.
  if (!anyFloor) return out;
  // A unit of room keeps the lowest and highest faces clear of the heightfield's limits.
  cfg.bmin[1] = ymin - 1.0f;
  cfg.bmax[1] = ymax + 1.0f;

  rcContext ctx(false);
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  unsigned char* data = nullptr;
  int size = 0;
  // Recast's free functions accept null, so one cleanup serves wherever the chain of steps
  // stopped.
  auto cleanup = [&] {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  };
  bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
            rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                                 static_cast<int>(tris.size() / 3), *hf, cfg.walkableClimb);
  if (ok) {
    // These filters change which spans of the heightfield are walkable, so they have to run before
    // the compact one is built from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    chf = rcAllocCompactHeightfield();
    // Erosion comes before the regions: it pulls walkable ground back by the agent's radius, so
    // that an agent's centre may go right up to a polygon's edge.
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
         rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  }
  if (ok) {
    cset = rcAllocContourSet();
    // No contours is an ordinary result, for instance when erosion leaves nothing of a narrow
    // floor, and it gives no warning.
    ok = rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) && cset->nconts > 0;
  }
  if (ok) {
    pmesh = rcAllocPolyMesh();
    dmesh = rcAllocPolyMeshDetail();
    ok = rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) && pmesh->npolys > 0 &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  }
  // A polygon ref has no room for a higher index within the tile.
  if (ok && pmesh->npolys > kMaxPolysPerTile) {
    out.warning = fmt::format("navigation: tile {},{} has {} polygons, more than {}; it is left out", tx, tz,
                              pmesh->npolys, kMaxPolysPerTile);
    ok = false;
  }
  if (ok) {
    // The filter set up in the constructor asks for this flag; without it no query would find the
    // polygon.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the voxel counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile axis is the world's z.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    // The size this tile was built with, which may be coarser than the mesh's; its packed vertices
    // are counted in these cells.
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    ok = dtCreateNavMeshData(&p, &data, &size);
    if (!ok) out.warning = fmt::format("navigation: tile {},{} could not be packed; it is left out", tx, tz);
  }
  cleanup();
  if (ok) {
    out.data = data;
    out.size = size;
  }
  return out;
}

// ---------------------------------------------------------------- queries

dtPolyRef NavImpl::nearest(const Vec3& p, Vec3& onMesh, const float* ext) const {
  // Half sizes of the search box: 2 units to each side, 4 up and down.
  static const float kExtents[3] = {2, 4, 2};
  dtPolyRef ref = 0;
  float pt[3];
  if (!finite(p)) return 0;
  // Detour reports success with a zero ref when the box holds no polygon, so both are checked. On
  // failure onMesh is left as it was.
  if (dtStatusFailed(query->findNearestPoly(fv(p), ext ? ext : kExtents, &filter, &ref, pt)) || !ref) return 0;
  onMesh = Vec3(pt[0], pt[1], pt[2]);
  return ref;
}

// Works on the mesh as it is; NavMesh::calculatePath bakes what is needed first. False means that
// no way could be made at all, while a way that stops short returns true with status PathPartial.
bool NavImpl::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path.clearCorners();
  Vec3 a, b;
  dtPolyRef ra = nearest(from, a), rb = nearest(to, b);
  if (!ra || !rb) return false;
  std::vector<dtPolyRef> polys(kMaxPath);
  int n = 0;
  dtStatus st = query->findPath(ra, rb, fv(a), fv(b), &filter, polys.data(), &n, kMaxPath);
  if (dtStatusFailed(st) || n == 0) return false;
  // When the goal cannot be reached, Detour returns the way to the polygon it found closest to it,
  // so the last polygon is not the goal's. A way cut off at kMaxPath polygons is partial as well.
  bool complete = polys[n - 1] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  Vec3 end = b;
  // The way then ends at the point of the last polygon nearest the goal. Detour writes three
  // floats from &end.x on, which needs x, y and z to lie side by side.
  if (!complete) query->closestPointOnPoly(polys[n - 1], fv(b), &end.x, nullptr);
  std::vector<float> straight(kMaxPath * 3);
  std::vector<unsigned char> flags(kMaxPath);
  std::vector<dtPolyRef> refs(kMaxPath);
  int ns = 0;
  query->findStraightPath(fv(a), fv(end), polys.data(), n, straight.data(), flags.data(), refs.data(), &ns, kMaxPath,
                          0);
  for (int i = 0; i < ns; ++i)
    path.corners.push_back(onFloor(Vec3(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2])));
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return ns > 0;
}

Vec3 NavImpl::onFloor(const Vec3& p) const {
  bool found = false;
  float y = floorHeightAt(p, found);
  return found ? Vec3(p.x, y, p.z) : p;
}

// Finds the floor face directly above or below p that is nearest in height. Without one, found is
// false and p.y comes back.
float NavImpl::floorHeightAt(const Vec3& p, bool& found) const {
  // The mesh lies up to a voxel above the floor; agents stand on the floor's own faces.
  found = false;
  // Faces further off than a climb and two voxels do not count. With 0.4 and voxels of 0.2 the
  // reach is 0.8, so a point at 3.1 settles on a bridge at 3 and not on ground at 0.
  float best = p.y, bestGap = s.agentMaxClimb + s.cellHeight * 2;
  // The list holds pointers into colliders, so whatever erases a collider must set floorsDirty.
  if (floorsDirty) {
    floors.clear();
    for (auto& [k, src] : colliders)
      if (src.baked && src.role == NavRole::Floor) floors.push_back(&src);
    floorsDirty = false;
  }
  for (const NavSource* fp : floors) {
    const NavSource& src = *fp;
    if (p.x < src.bounds.min.x || p.x > src.bounds.max.x || p.z < src.bounds.min.z || p.z > src.bounds.max.z) continue;
    for (size_t i = 0; i + 2 < src.tris.size(); i += 3) {
      Vec3 a = vertexAt(src.verts, src.tris[i]), b = vertexAt(src.verts, src.tris[i + 1]),
           c = vertexAt(src.verts, src.tris[i + 2]);
      Vec3 n = glm::cross(b - a, c - a);
      if (!(n.y > 1e-8f || (src.twoSided && n.y < -1e-8f))) continue;  // upward faces only
      // Barycentric test in the ground plane.
      float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      // Seen from above this triangle is a line, and the weights would be divided by nearly zero.
      if (std::fabs(d) < 1e-12f) continue;
      float w0 = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
      float w1 = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
      float w2 = 1 - w0 - w1;
      // The small tolerance keeps a point on the edge between two triangles from being missed by
      // both.
      if (w0 < -1e-5f || w1 < -1e-5f || w2 < -1e-5f) continue;
      // The weights blend the corner heights: 0.25, 0.25 and 0.5 over heights 0, 0 and 1 give 0.5.
      float y = w0 * a.y + w1 * b.y + w2 * c.y;
      float gap = std::fabs(y - p.y);
      if (gap < bestGap) {
        bestGap = gap;
        best = y;
        found = true;
      }
    }
  }
  return best;
}

// ---------------------------------------------------------------- the server

NavMesh* NavMesh::install(Engine& engine) {
  // Calling it again is harmless: the service already there is returned.
  if (auto* n = engine.service<NavMesh>()) return n;
  Physics* physics = Physics::install(engine);
  NavMesh* nav = engine.addService(std::make_unique<NavMesh>(engine, *physics));
  // Catches up with what existed before the service. An obstacle enabled earlier found no service
  // in onEnable and did not register, so the objects are searched below as well.
  for (Collider* c : physics->colliders()) nav->colliderAdded(*c);
  engine.forEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
      if (auto* a = dynamic_cast<NavMeshAgent*>(c.get()); a && a->enabled()) nav->addAgent(a);
      if (auto* o = dynamic_cast<NavMeshObstacle*>(c.get()); o && o->enabled()) nav->addObstacle(o);
    }
  });
  return nav;
}

NavMesh::NavMesh(Engine& engine, Physics& physics) : engine_(engine), physics_(&physics) {
  // The listener calls work through impl_, so it has to exist before the subscription.
  impl_ = std::make_unique<NavImpl>(engine, *this);
  physics.addListener(this);
}

NavMesh::~NavMesh() {
  // Null after shutdown(), which has already unsubscribed.
  if (physics_) physics_->removeListener(this);
}

void NavMesh::setSettings(const NavBuildSettings& s) {
  settings_ = s;
  impl_->reset(s);
  // reset() replaces unusable values, so the settings are read back to show what is really in
  // force.
  settings_ = impl_->s;
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  impl_->flushFor({from, to});
  return impl_->calculatePath(from, to, path);
}

bool NavMesh::samplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance) {
  // Cleared first, so a failed call never leaves an older hit behind.
  hit = NavMeshHit{};
  // Written this way so that a NaN distance is refused too.
  if (!(maxDistance > 0) || !finite(point)) return false;
  impl_->flushFor({point});
  float ext[3] = {maxDistance, maxDistance, maxDistance};
  Vec3 on;
  if (!impl_->nearest(point, on, ext)) return false;
  float d = glm::distance(on, point);
  // The search box is a cube, and its corners lie beyond the distance: with a limit of 1, a point
  // off by 0.9 in both x and y is 1.27 away.
  if (d > maxDistance) return false;
  hit.position = on;
  hit.distance = d;
  hit.hit = true;
  return true;
}

void NavMesh::flush() { impl_->flush(); }
int NavMesh::tileCount() const { return static_cast<int>(impl_->tiles.size()); }
uint64_t NavMesh::version() const { return impl_->version; }

void NavMesh::afterUpdate(Engine&, float dt) {
  impl_->flush(impl_->frameBudget());
  // An agent by a tile still waiting has the tiles round it baked before it moves; the rest of a
  // big batch keeps to the frames' share, so an agent walking into a section streaming in never
  // stalls a frame with the whole of it. A crowd over the batch waits for the share instead.
  if (!impl_->dirtyTiles.empty() && !impl_->spread()) {
    // The points are gathered first and baked in one call, so the agents are checked for new ways
    // once rather than after each point.
    std::vector<Vec3> near;
    for (auto& st : impl_->agents) {
      const Vec3 p = st->agent->transform()->position();
      if (impl_->waitingNear(p)) near.push_back(p);
    }
    if (!near.empty()) impl_->bakeNear(near);
  }
  // Last, so that agents move on the mesh as this frame's baking left it.
  impl_->updateAgents(dt);
}

// A scene loaded inside a frame (streamed in) has its tiles baked from the next frame's agent
// update on, or by a question asked about them before: that frame has paid for the building. One
// loaded outside a frame (the start, a test, a tool) has the first share at once.
void NavMesh::sceneLoaded(Engine& engine, Scene&) {
  if (!engine.inFrame()) impl_->flush(impl_->frameBudget());
}

void NavMesh::shutdown(Engine&) {
  if (physics_) physics_->removeListener(this);
  // Keeps the destructor from reaching for Physics again.
  physics_ = nullptr;
}

void NavMesh::colliderAdded(Collider& c) {
  // Ids only grow, and the sources are kept by id, which is what gives bakes their fixed order.
  uint64_t id = impl_->nextSourceId++;
  impl_->sourceIds[&c] = id;
  NavSource& src = impl_->colliders[id];
  src.owner = Ref<Component>(&c);
  src.twoSided = dynamic_cast<MeshCollider*>(&c) != nullptr;
  impl_->markDirty(id, src);
}

// The bounds are marked before the source is erased, as they live in it. An id still waiting in
// dirtyIds may stay; refresh() passes over it.
void NavMesh::colliderRemoved(Collider& c) {
  auto id = impl_->sourceIds.find(&c);
  if (id == impl_->sourceIds.end()) return;
  auto it = impl_->colliders.find(id->second);
  impl_->sourceIds.erase(id);
  if (it == impl_->colliders.end()) return;
  if (it->second.baked) impl_->dirtyBounds(it->second.bounds);
  // The count must match the walls still waiting, as refresh() looks for settled ones only while
  // it is above zero.
  if (it->second.moving) --impl_->movingCount;
  impl_->colliders.erase(it);
  // The cached floor list may hold a pointer to the source just erased.
  impl_->floorsDirty = true;
}

void NavMesh::colliderChanged(Collider& c) {
  auto id = impl_->sourceIds.find(&c);
  if (id == impl_->sourceIds.end()) return;
  auto it = impl_->colliders.find(id->second);
  if (it == impl_->colliders.end()) return;
  impl_->markDirty(it->first, it->second);
}

void NavMesh::addObstacle(NavMeshObstacle* o) {
  // An obstacle can arrive both from install() and from its own onEnable; the second call does
  // nothing.
  if (impl_->sourceIds.count(o)) return;
  uint64_t id = impl_->nextSourceId++;
  impl_->sourceIds[o] = id;
  NavSource& src = impl_->obstacles[id];
  src.owner = Ref<Component>(o);
  src.baked = false;
  src.moving = false;
  src.fresh = true;
  // So far back that the stillness test passes on the first check, and even an obstacle that
  // carves only when stationary is carved without a wait.
  src.movedAt = -1e9;  // a new obstacle counts as settled
}

// No moving count or floor list to mend here: only colliders use those.
void NavMesh::removeObstacle(NavMeshObstacle* o) {
  auto id = impl_->sourceIds.find(o);
  if (id == impl_->sourceIds.end()) return;
  auto it = impl_->obstacles.find(id->second);
  impl_->sourceIds.erase(id);
  if (it == impl_->obstacles.end()) return;
  if (it->second.baked) impl_->dirtyBounds(it->second.bounds);
  impl_->obstacles.erase(it);
}

void NavMeshSettings::onEnable() {
  // Throws the whole mesh away and has it baked anew under these settings.
  if (auto* n = engine().service<NavMesh>()) n->setSettings(settings);
}

void NavMeshObstacle::onEnable() {
  if (auto* n = engine().service<NavMesh>()) n->addObstacle(this);
}

void NavMeshObstacle::onDisable() {
  // If it was carved, its tiles are marked and the hole closes when they are next baked.
  if (auto* n = engine().service<NavMesh>()) n->removeObstacle(this);
}

}  // namespace tv
