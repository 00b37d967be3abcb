// What the procedural geometry costs a frame, and what it allocates there. A replaced operator
// new counts every allocation made inside the measured frames (the benchmark's own bookkeeping
// runs outside them).
//   - a frame of a recursive tree of several hundred growing tubes with twenty floor vines
//     (and, apart, the tube meshes the renderer rebuilds from those lists);
//   - each per-frame deformer on a 10k-vertex mesh;
//   - the weld of a 10k-vertex wall, which runs once when a room is made;
//   - a frame of the avatar's body melting into its death puddle, and one of it reforming.
// Counters give the milliseconds, the share of the 16.7 ms a 60 Hz display allows, and the
// allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/FrameTiming.h"
#include "core/Giant_Hand_Death.h"
#include "effects/FloorVines.h"
#include "effects/MeshWeld.h"
#include "effects/Tree_child.h"
#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/SceneManager.h"

namespace {

using Timing = bench_alloc::FrameTiming;
using bench_alloc::add;
using bench_alloc::kDt;

// ---------------------------------------------------------------- tree and vines

// A root node with `fan` children of `fan` children each: 1 + fan + fan * fan tubes.
struct TreeWorld {
  std::unique_ptr<tv::Engine> e;
  std::vector<tv::TubeRenderer*> tubes;

  explicit TreeWorld(int fan) {
    e = std::make_unique<tv::Engine>();
    e->scenes().createScene("bench");
    e->beginAwakeBatch();
    tv::GameObject* root = node(nullptr, true);
    for (int i = 0; i < fan; ++i) {
      tv::GameObject* c = node(root, false);
      for (int j = 0; j < fan; ++j) node(c, false);
    }
    for (int v = 0; v < 20; ++v) {
      tv::GameObject* go = e->createObject("Vine" + std::to_string(v));
      tubes.push_back(add<tv::TubeRenderer>(go, "TubeRenderer"));
      add<FloorVines>(go, "FloorVines");
    }
    e->endAwakeBatch();
    for (FloorVines* v : e->findObjectsOfType<FloorVines>()) v->StartGrowing();
  }
  tv::GameObject* node(tv::GameObject* parent, bool root) {
    tv::GameObject* go = parent ? e->createObject("Node", &parent->transform()) : e->createObject("Tree");
    tubes.push_back(add<tv::TubeRenderer>(go, "TubeRenderer"));
    auto* n = add<Tree_child>(go, "Tree_child");
    if (root) {
      n->startRadius = 6;
      n->heighRand = 3;
    } else {
      n->setEnabled(false);
    }
    return go;
  }
  int growing() const {
    int n = 0;
    for (auto* t : tubes) n += t->vertices.front().radius != 0 && t->vertices[98] == t->vertices[99];
    return n;
  }
};

// The tree's grandchildren start between 4.5 s and 5.8 s and grow for 3.3 s; frames are measured
// from 5.9 s, when every hand-off is done, for 1.7 s, while nearly all of them grow at once. A new
// tree is grown whenever a window is used up.
void treeFrames(benchmark::State& state, bool rebuildMeshes) {
  const int fan = static_cast<int>(state.range(0));
  Timing t;
  std::unique_ptr<TreeWorld> w;
  int left = 0;
  double growingSum = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      w = std::make_unique<TreeWorld>(fan);
      for (int i = 0; i < 356; ++i) w->e->frame(kDt);
      left = 100;
      state.ResumeTiming();
    }
    t.measure([&] {
      w->e->frame(kDt);
      if (rebuildMeshes)
        for (auto* tr : w->tubes) tr->mesh();
    });
    growingSum += w->growing();
    --left;
  }
  t.report(state);
  state.counters["tubes"] = static_cast<double>(w ? w->tubes.size() : 0);
  state.counters["tubes_growing"] = t.frames ? growingSum / static_cast<double>(t.frames) : 0;
}

void BM_TreeOfTubesAndVines(benchmark::State& state) { treeFrames(state, false); }
BENCHMARK(BM_TreeOfTubesAndVines)->Arg(20)->ArgName("fan")->Unit(benchmark::kMicrosecond);

// The renderer's side: every changed tube list rebuilt into its mesh, on top of the frame.
void BM_TreeOfTubesAndVinesWithMeshRebuild(benchmark::State& state) { treeFrames(state, true); }
BENCHMARK(BM_TreeOfTubesAndVinesWithMeshRebuild)->Arg(20)->ArgName("fan")->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- deformers

// A 100 by 100 grid: 10,000 vertices.
std::shared_ptr<tv::Mesh> gridMesh() {
  std::vector<tv::Vec3> v;
  std::vector<tv::Vec2> uv;
  std::vector<uint32_t> tris;
  const int n = 100;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      v.emplace_back(static_cast<float>(i) * 0.1f - 5, 0, static_cast<float>(j) * 0.1f - 5);
      uv.emplace_back(static_cast<float>(i) / n, static_cast<float>(j) / n);
    }
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      uint32_t a = static_cast<uint32_t>(i * n + j), b = a + 1, c = a + n, d = c + 1;
      tris.insert(tris.end(), {a, b, d, a, d, c});
    }
  auto m = std::make_shared<tv::Mesh>();
  m->setVertices(std::move(v));
  m->setUVs(std::move(uv));
  m->setTriangles(std::move(tris));
  m->recalculateNormals();
  return m;
}

const char* kDeformers[] = {"Mesh_Messup",      "Plane_Messup",         "Melt_script",
                            "RotatingVertices", "graveStone_WEIRDNESS", "meshWireFrame"};

void BM_DeformerOn10kVertices(benchmark::State& state) {
  const char* type = kDeformers[state.range(0)];
  state.SetLabel(type);
  tv::Engine e;
  e.scenes().createScene("bench");
  tv::GameObject* avatar = e.createObject("Avatar");
  avatar->tag = "Player";
  tv::GameObject* prop = e.createObject("Prop");
  prop->transform().setPosition(tv::Vec3(10, 0, 0));  // 10 ahead of the avatar: in range of both
  prop->addComponent<tv::MeshFilter>()->setMesh(gridMesh());
  prop->addComponent<tv::MeshRenderer>();
  e.createObject("Mid", &prop->transform());
  if (std::string(type) == "meshWireFrame") prop->addComponent<tv::LineRenderer>();
  prop->addComponent(type);
  for (int i = 0; i < 120; ++i) e.frame(kDt);  // past any first pass
  Timing t;
  for (auto _ : state) t.measure([&] { e.frame(kDt); });
  t.report(state);
}
BENCHMARK(BM_DeformerOn10kVertices)->DenseRange(0, 5)->ArgName("kind")->Unit(benchmark::kMicrosecond);

// The floor under every deformer: writing 10k positions back, with bounds and normals refitted.
void BM_WriteBack10k(benchmark::State& state) {
  auto mesh = gridMesh();
  std::vector<tv::Vec3> v = mesh->vertices();
  Timing t;
  for (auto _ : state) {
    v[0].y += 0.001f;
    t.measure([&] { verts::writeBack(*mesh, v); });
  }
  t.report(state);
}
BENCHMARK(BM_WriteBack10k)->Unit(benchmark::kMicrosecond);

// The same frame with no deformer: what the engine's frame itself costs and allocates.
void BM_EmptyFrame(benchmark::State& state) {
  tv::Engine e;
  e.scenes().createScene("bench");
  for (int i = 0; i < 120; ++i) e.frame(kDt);
  Timing t;
  for (auto _ : state) t.measure([&] { e.frame(kDt); });
  t.report(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- wall weld

// A wall of 2,500 quads, one vertex per face corner: 10,000 vertices at 2,601 positions.
std::vector<tv::Vec3> wallCorners() {
  std::vector<tv::Vec3> v;
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) {
      const float x = static_cast<float>(i) * 0.52f, y = static_cast<float>(j) * 0.06f;
      v.insert(v.end(), {{x, y, 0}, {x + 0.52f, y, 0}, {x + 0.52f, y + 0.06f, 0}, {x, y + 0.06f, 0}});
    }
  return v;
}

void BM_WeldWall10k(benchmark::State& state) {
  const std::vector<tv::Vec3> corners = wallCorners();
  std::vector<tv::Vec3> out = corners;
  Timing t;
  size_t positions = 0;
  for (auto _ : state) {
    t.measure([&] {
      weld::Welded w = weld::weldVertices(corners);
      weld::writeWelded(w, out);
      positions = w.uniqueVertices.size();
    });
  }
  t.report(state);
  state.counters["vertices"] = static_cast<double>(corners.size());
  state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_WeldWall10k)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the avatar's melt

// One frame of the death melt (arg 0) or of the reform (arg 1) on the avatar's own body mesh:
// every vertex rewritten, bounds and normals recomputed, in the two buffers made at creation.
void BM_AvatarMeltFrame(benchmark::State& state) {
  tv::Engine e;
  std::shared_ptr<tv::Mesh> source = tv::Mesh::load(e.resources(), "meshes/avatar_body");
  if (!source) {
    state.SkipWithError("no avatar body mesh");
    return;
  }
  Giant_Hand_Death_Parent hand;
  hand.smr_mesh = std::make_shared<tv::Mesh>(*source);
  hand.mesh_origPositions = source->vertices();
  hand.mesh_updatedPositions = source->vertices();
  const bool reform = state.range(0) == 1;
  Timing t;
  float progress = 0;
  for (auto _ : state) {
    progress = progress >= 1 ? 0 : progress + 1.0f / 30.0f;
    t.measure([&] {
      if (reform)
        Giant_Hand_Death_Parent::Reform(hand.mesh_origPositions, progress, hand.mesh_updatedPositions);
      else
        Giant_Hand_Death_Parent::Melt(hand.mesh_origPositions, progress, hand.mesh_updatedPositions);
      hand.ApplyMesh();
    });
  }
  t.report(state);
  state.counters["vertices"] = static_cast<double>(source->vertexCount());
}
BENCHMARK(BM_AvatarMeltFrame)->DenseRange(0, 1)->ArgName("reform")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
