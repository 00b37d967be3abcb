// Nav bake of a 100 m x 100 m floor with 200 wall boxes: through the engine (collect the colliders,
// bake every tile) and with Recast/Detour called directly on the same triangles and settings. Also
// the run-time case: one wall added, its tiles rebaked.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace {

// Measures baking a floor with 200 walls through the engine and through bare Recast and Detour,
// and the cost of adding and removing one wall at run time. The wall list comes from a fixed seed,
// so the two full bakes see the same boxes: the engine gets them as colliders, the direct bake as
// triangles with an area per triangle. The direct bake then takes each tile from heightfield to
// regions, contours and polygons before handing it to a Detour mesh. Both full bakes report their
// tile count, which shows whether they did comparable work.
struct BoxSpec {
  tv::Vec3 pos, size;
  float yaw;
};

std::vector<BoxSpec> walls() {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-48, 48), len(1, 10), yaw(0, 180);
  std::vector<BoxSpec> out;
  // A centre height of 1 with a height of 2 stands each wall on the floor, whose top is at y 0.
  for (int i = 0; i < 200; ++i) out.push_back({{u(rng), 1, u(rng)}, {len(rng), 2, 0.5f}, yaw(rng)});
  return out;
}

void buildLevel(tv::Engine& e) {
  tv::GameObject* floor = e.createObject("Floor");
  floor->layer = 8;
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<tv::BoxCollider>()->setSize({100, 1, 100});
  for (const BoxSpec& w : walls()) {
    tv::GameObject* go = e.createObject("Wall");
    go->layer = 13;
    go->transform().setPosition(w.pos);
    go->transform().setEulerAngles({0, w.yaw, 0});
    go->addComponent<tv::BoxCollider>()->setSize(w.size);
  }
}

void BM_EngineBake100x100With200Walls(benchmark::State& state) {
  tv::Engine e;
  tv::NavMesh* nav = tv::NavMesh::install(e);
  buildLevel(e);
  nav->flush();
  for (auto _ : state) {
    nav->setSettings(nav->settings());  // forget the mesh
    nav->flush();                       // and bake it again from the colliders
  }
  state.counters["tiles"] = nav->tileCount();
}
BENCHMARK(BM_EngineBake100x100With200Walls)->Unit(benchmark::kMillisecond);

void BM_EngineRebakeOneWall(benchmark::State& state) {
  tv::Engine e;
  tv::NavMesh* nav = tv::NavMesh::install(e);
  buildLevel(e);
  // The whole level is baked before timing starts, so the loop pays only for what the one wall
  // changes.
  nav->flush();
  for (auto _ : state) {
    tv::GameObject* go = e.createObject("NewWall");
    go->layer = 13;
    go->transform().setPosition({10, 1, 10});
    go->addComponent<tv::BoxCollider>()->setSize({4, 2, 0.5f});
    nav->flush();
    // Removing the wall at once lets the next flush see it gone, and every iteration starts from
    // the same level.
    e.destroyImmediate(go);
    nav->flush();
  }
  state.SetLabel("add + remove");
}
BENCHMARK(BM_EngineRebakeOneWall)->Unit(benchmark::kMillisecond);

// ---- Recast and Detour directly: the same triangles, tile grid and settings.

void boxTris(const tv::Vec3& pos, float yawDeg, const tv::Vec3& size, std::vector<float>& v, std::vector<int>& t) {
  // Three floats make a vertex, so with the floor's 8 corners stored the first wall's indices
  // start at 24 / 3 = 8.
  int base = int(v.size() / 3);
  tv::Quat q = tv::math::euler(0, yawDeg, 0);
  tv::Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
    tv::Vec3 c((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    tv::Vec3 w = pos + q * c;
    v.insert(v.end(), {w.x, w.y, w.z});
  }
  // Two triangles a face, in the order -z, +z, -x, +x, -y, +y. The walkable marking relies on the
  // top face being triangles 10 and 11, so this order must not change alone.
  static const int k[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6,
                            1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7};
  for (int i : k) t.push_back(base + i);
}

void BM_RecastBake100x100With200Walls(benchmark::State& state) {
  tv::NavBuildSettings s;
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // The floor goes in first because its top triangles are marked by fixed index.
  boxTris({0, -0.5f, 0}, 0, {100, 1, 100}, verts, tris);
  for (size_t i = 0; i < tris.size() / 3; ++i) areas.push_back(0);
  // Walkable: the floor's two upward triangles (+y face, the last two).
  areas[10] = areas[11] = RC_WALKABLE_AREA;
  size_t floorTris = tris.size() / 3;
  for (const BoxSpec& w : walls()) boxTris(w.pos, w.yaw, w.size, verts, tris);
  // Only the new entries are filled, so the floor's marks stay: 12 floor triangles and 200 x 12
  // for the walls make 2412. Walls are unwalkable but still fill space in the heightfield.
  areas.resize(tris.size() / 3, RC_NULL_AREA);
  (void)floorTris;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants these in cells. Height and radius round up so the agent never gets less room than
  // it needs, and climb rounds down so it is never asked to step higher than it can. A height of 2
  // with cells of 0.3 would give 6.67, so 7.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The extra ring of cells lets erosion and region building near a tile's edge see the geometry
  // next door; the 3 is room beyond the eroded radius.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  float tw = cfg.tileSize * cfg.cs;
  // Tile indices covering -50 to 50, both ends included. A tile width of 16 would give -4 to 3,
  // eight tiles a side.
  int t0 = int(std::floor(-50.0f / tw)), t1 = int(std::floor(50.0f / tw));
  int tiles = 0;
  for (auto _ : state) {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams np{};
    np.tileWidth = np.tileHeight = tw;
    // These take 12 and 10 bits of a polygon reference, which leaves a 32-bit one the 10 salt bits
    // Detour asks for at least.
    np.maxTiles = 4096;
    np.maxPolys = 1024;
    mesh->init(&np);
    rcContext ctx(false);
    // Reset each pass, so the counter holds one bake's tiles and not a running sum.
    tiles = 0;
    for (int tx = t0; tx <= t1; ++tx)
      for (int tz = t0; tz <= t1; ++tz) {
        float m = cfg.borderSize * cfg.cs;
        cfg.bmin[0] = tx * tw - m;
        cfg.bmin[2] = tz * tw - m;
        cfg.bmax[0] = (tx + 1) * tw + m;
        cfg.bmax[2] = (tz + 1) * tw + m;
        // The height range holds the whole scene, from the floor's underside at -1 to the wall
        // tops at 2.
        cfg.bmin[1] = -2;
        cfg.bmax[1] = 3;
        rcHeightfield* hf = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(), int(tris.size() / 3),
                             *hf, cfg.walkableClimb);
        // The filters settle which spans are walkable, so they come before the compact
        // heightfield, which is built from the walkable spans.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
        rcFreeHeightField(hf);
        // Erosion comes before the regions, so the polygons already keep the agent's radius away
        // from walls and edges.
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        // The region builder reads this distance field, so it has to exist first.
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* cset = rcAllocContourSet();
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
        rcPolyMesh* pm = rcAllocPolyMesh();
        rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
        // A tile without contours or polygons stops here and adds nothing to the mesh.
        if (cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm) && pm->npolys > 0 &&
            rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm)) {
          // Detour's default query filter refuses polygons whose flags are all zero, so each gets
          // one bit.
          for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;
          dtNavMeshCreateParams p{};
          p.verts = pm->verts;
          p.vertCount = pm->nverts;
          p.polys = pm->polys;
          p.polyAreas = pm->areas;
          p.polyFlags = pm->flags;
          p.polyCount = pm->npolys;
          p.nvp = pm->nvp;
          p.detailMeshes = dm->meshes;
          p.detailVerts = dm->verts;
          p.detailVertsCount = dm->nverts;
          p.detailTris = dm->tris;
          p.detailTriCount = dm->ntris;
          p.walkableHeight = s.agentHeight;
          p.walkableRadius = s.agentRadius;
          p.walkableClimb = s.agentMaxClimb;
          p.tileX = tx;
          p.tileY = tz;
          // The polygon mesh's bounds have the border already taken off, unlike those in cfg, and
          // so match the tile grid.
          rcVcopy(p.bmin, pm->bmin);
          rcVcopy(p.bmax, pm->bmax);
          p.cs = cfg.cs;
          p.ch = cfg.ch;
          p.buildBvTree = true;
          unsigned char* data = nullptr;
          int size = 0;
          if (dtCreateNavMeshData(&p, &data, &size) &&
              !dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
            ++tiles;
        }
        // The tile data is a copy, so the build structures can go, whether or not a tile was made.
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pm);
        rcFreePolyMeshDetail(dm);
      }
    dtFreeNavMesh(mesh);
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_RecastBake100x100With200Walls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
