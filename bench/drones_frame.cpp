// What drones and the grid path finder cost. A frame (its physics step included) of a section
// with ten robots and 30 drones that all see the avatar and call robots on every step, against the
// same section without drones; and one corner-to-corner search on a 200 by 200 grid with walls.
// Counters give the share of the 16.7 ms a 60 Hz display allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTiming.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "opposition/Enemy_Collider.h"
#include "opposition/Grid.h"
#include "opposition/Pathfinding.h"
#include "opposition/drone_enemy.h"
#include "support/RobotWorld.h"

namespace {

using bench_alloc::kFrameBudgetMs;
using tv::test::kDt;

struct Section {
  std::unique_ptr<tv::test::RobotWorld> w;
  std::vector<drone_enemy*> drones;
};

Section buildSection(int drones) {
  tv::test::RobotWorldOptions wo;
  wo.floorSize = 60;
  wo.allServices = true;
  Section s;
  s.w = std::make_unique<tv::test::RobotWorld>(wo);
  for (int i = 0; i < 10; ++i) {
    tv::Vec3 at(-20.0f + 4.0f * static_cast<float>(i), 0, 15);
    s.w->robot(at, at + tv::Vec3(0, 0, 3), "Robot" + std::to_string(i));
  }
  for (float x : {-28.0f, 28.0f}) s.w->make("Door", "Untagged", tv::Vec3(x, 0, 0))->addComponent<doorScript>();
  for (int i = 0; i < drones; ++i) {
    tv::Vec3 at(-25.0f + 5.0f * static_cast<float>(i % 11), 8, -15.0f + 5.0f * static_cast<float>(i / 11));
    tv::GameObject* d = s.w->e().instantiate("drone", at, tv::Quat(1, 0, 0, 0));
    auto* de = d->getComponent<drone_enemy>();
    for (tv::Vec3 p : {at, at + tv::Vec3(2, 0, 0)}) de->moveTarget.emplace_back(s.w->make("P", "Untagged", p));
    s.drones.push_back(de);
  }
  tv::test::RobotLevelOptions lo;
  lo.playerPos = tv::Vec3(0, 0, -25);
  lo.cameraRig = false;
  lo.hackButton = false;
  s.w->build(lo);
  for (int i = 0; i < 180; ++i) s.w->e().frame(kDt);  // past the 2 s before drones call robots
  return s;
}

void see(Section& s) {
  for (drone_enemy* d : s.drones)
    if (Enemy_Collider* c = d->enemy_col.get()) {
      c->playerCollide = true;
      c->playerLastLocation = tv::Vec3(0, 0, -25);
    }
}

void BM_ThirtyAlertingDrones(benchmark::State& state) {
  Section empty = buildSection(0), full = buildSection(30);
  bench_alloc::PairedTiming t;
  for (auto _ : state) {
    see(full);
    t.measure([&] { empty.w->e().frame(kDt); }, [&] { full.w->e().frame(kDt); });
  }
  state.counters["frame_ms"] = t.withMs();
  state.counters["drones_ms"] = t.differenceMs();
  state.counters["drones_share_of_60Hz_frame_pct"] = 100 * t.differenceMs() / kFrameBudgetMs;
}
BENCHMARK(BM_ThirtyAlertingDrones)->Unit(benchmark::kMicrosecond);

// A 200 by 200 grid of 1-unit cells with a wall every 20 columns, each open at one end in turn,
// so the search snakes from corner to corner.
void BM_CornerToCornerSearch(benchmark::State& state) {
  tv::Engine e;
  tv::Physics::install(e);
  e.scenes().createScene("grid");
  for (int k = 1; k < 10; ++k) {
    tv::GameObject* w = e.createObject("Wall");
    w->layer = 13;
    const float x = -100.0f + 20.0f * static_cast<float>(k) + 0.5f;
    w->transform().setPosition(tv::Vec3(x, 0.5f, k % 2 ? -5.0f : 5.0f));
    w->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(0.9f, 1, 190));
  }
  tv::GameObject* g = e.createObject("A*");
  e.beginAwakeBatch();
  auto* grid = g->addComponent<Grid>();
  grid->gridWorldSize = tv::Vec2(200, 200);
  grid->nodeRadius = 0.5f;
  grid->unwalkableMask = 1u << 13;
  auto* finder = g->addComponent<Pathfinding>();
  e.endAwakeBatch();
  std::vector<tv::Vec3> wp;
  bool ok = false;
  double seconds = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    ok = finder->Search(tv::Vec3(-99.5f, 0, -99.5f), tv::Vec3(99.5f, 0, 99.5f), wp);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  const double ms = n ? seconds * 1000 / static_cast<double>(n) : 0;
  state.counters["search_ms"] = ms;
  state.counters["share_of_60Hz_frame_pct"] = 100 * ms / kFrameBudgetMs;
  state.counters["found"] = ok;
  state.counters["waypoints"] = static_cast<double>(wp.size());
}
BENCHMARK(BM_CornerToCornerSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
