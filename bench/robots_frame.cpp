// What the security robots cost a frame: one 60 Hz frame (its physics step included) of a level
// section with N robots patrolling, casting their sight rays and drawing their cones, around an
// avatar that stands in a walled room in the middle (so the rays that reach it meet walls). The
// counters give the frame, the share of the 16.7 ms a 60 Hz display allows, and the cost per
// robot over the same section without robots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "opposition/enemySc.h"
#include "support/RobotWorld.h"

namespace {

using tv::test::kDt;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A 40 by 40 section: the robots on a grid, each patrolling its two spawn points and every other
// point of the section (all lie within 35 of each other).
std::unique_ptr<tv::test::RobotWorld> buildSection(int robots) {
  tv::test::RobotWorldOptions wo;
  wo.floorSize = 40;
  wo.seed = tv::EngineOptions{}.seed;
  wo.allServices = true;
  wo.section = "Scene_Bench";
  auto w = std::make_unique<tv::test::RobotWorld>(wo);
  // The avatar's room.
  w->wall(tv::Vec3(0, 0.75f, 2.5f), tv::Vec3(5, 1.5f, 0.3f));
  w->wall(tv::Vec3(0, 0.75f, -2.5f), tv::Vec3(5, 1.5f, 0.3f));
  w->wall(tv::Vec3(2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  w->wall(tv::Vec3(-2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  for (int i = 0; i < robots; ++i) {
    const float x = -15.0f + 5.0f * static_cast<float>(i % 7);
    const float z =
        (i / 7) % 2 == 0 ? -15.0f + 7.5f * static_cast<float>(i / 7) : 15.0f - 7.5f * static_cast<float>(i / 7);
    tv::Vec3 at(x, 0, z);
    if (std::abs(x) < 4 && std::abs(z) < 4) at.z += 6;  // not inside the avatar's room
    w->robot(at, at + tv::Vec3(0, 0, 4), "Robot" + std::to_string(i));
  }
  tv::test::RobotLevelOptions lo;
  lo.playerPos = tv::Vec3(0);
  lo.cameraRig = false;
  // No hack button: robots that pass the avatar's room are not hacked, so every frame measured is
  // one of patrolling robots.
  lo.hackButton = false;
  w->build(lo);
  return w;
}

void BM_SectionFrameWithRobots(benchmark::State& state) {
  const int robots = static_cast<int>(state.range(0));
  auto world = buildSection(robots);
  tv::Engine& e = world->e();
  // Past the start-up: histories sized, patrols under way.
  for (int i = 0; i < 180; ++i) e.frame(kDt);
  double seconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    e.frame(kDt);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  const double ms = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
  state.counters["frame_ms"] = ms;
  state.counters["share_of_60Hz_frame_pct"] = 100 * ms / kFrameBudgetMs;
  int caught = 0;
  for (enemySc* r : e.findObjectsOfType<enemySc>()) caught += r->playerCaught ? 1 : 0;
  state.counters["robots_catching"] = caught;
}
BENCHMARK(BM_SectionFrameWithRobots)->Arg(0)->Arg(10)->Arg(30)->ArgName("robots")->Unit(benchmark::kMicrosecond);

// One robot's own work in a frame, from the 30-robot section less the empty one.
void BM_CostPerRobot(benchmark::State& state) {
  auto emptyWorld = buildSection(0), fullWorld = buildSection(30);
  tv::Engine &empty = emptyWorld->e(), &full = fullWorld->e();
  for (int i = 0; i < 180; ++i) {
    empty.frame(kDt);
    full.frame(kDt);
  }
  double tEmpty = 0, tFull = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    empty.frame(kDt);
    auto t1 = std::chrono::steady_clock::now();
    full.frame(kDt);
    auto t2 = std::chrono::steady_clock::now();
    tEmpty += std::chrono::duration<double>(t1 - t0).count();
    tFull += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  const double perRobotUs = frames ? (tFull - tEmpty) * 1e6 / static_cast<double>(frames) / 30 : 0;
  state.counters["us_per_robot"] = perRobotUs;
  state.counters["robot_share_of_60Hz_frame_pct_per_robot"] = 100 * perRobotUs / 1000 / kFrameBudgetMs;
}
BENCHMARK(BM_CostPerRobot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
