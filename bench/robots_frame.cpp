// What the security robots cost a frame: one 60 Hz frame (its physics step included) of a level
// section with N robots patrolling, casting their sight rays and drawing their cones, around an
// avatar that stands in a walled room in the middle (so the rays that reach it meet walls). The
// counters give the frame, the share of the 16.7 ms a 60 Hz display allows, the allocations a
// frame makes, the cost per robot over the same section without robots, how the cost grows from
// 30 to 100 robots, and what a rewind scrub costs against a rewind with the sliders still (beside
// a second world, and alone in one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTiming.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "opposition/enemySc.h"
#include "support/RobotWorld.h"

namespace {

using bench_alloc::kFrameBudgetMs;
using tv::test::kDt;

// A 40 by 40 section (larger for more than 35 robots): the robots on a grid, each patrolling its
// two spawn points and every other point of the section.
std::unique_ptr<tv::test::RobotWorld> buildSection(int robots) {
  // Past 35 robots the section grows with them, so the robots stand as densely as at 30.
  const float extent = robots <= 35 ? 1.0f : std::sqrt(static_cast<float>(robots) / 30.0f);
  tv::test::RobotWorldOptions wo;
  wo.floorSize = 40 * extent;
  wo.seed = tv::EngineOptions{}.seed;
  wo.allServices = true;
  wo.section = "Scene_Bench";
  auto w = std::make_unique<tv::test::RobotWorld>(wo);
  // The avatar's room.
  w->wall(tv::Vec3(0, 0.75f, 2.5f), tv::Vec3(5, 1.5f, 0.3f));
  w->wall(tv::Vec3(0, 0.75f, -2.5f), tv::Vec3(5, 1.5f, 0.3f));
  w->wall(tv::Vec3(2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  w->wall(tv::Vec3(-2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  // Up to 35 robots in rows of seven; more on a square grid, so every robot stands on the floor.
  const int cols = robots <= 35 ? 7 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(robots))));
  const float step = 30.0f * extent / static_cast<float>(cols - 1);
  for (int i = 0; i < robots; ++i) {
    const float x = -15.0f * extent + step * static_cast<float>(i % cols);
    const int row = i / cols;
    float z = row % 2 == 0 ? -15.0f + 7.5f * static_cast<float>(row) : 15.0f - 7.5f * static_cast<float>(row);
    if (robots > 35) z = -15.0f * extent + step * static_cast<float>(row);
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
  bench_alloc::FrameTiming t;
  for (auto _ : state) t.measure([&] { e.frame(kDt); });
  t.report(state);
  int caught = 0;
  for (enemySc* r : e.findObjectsOfType<enemySc>()) caught += r->playerCaught ? 1 : 0;
  state.counters["robots_catching"] = caught;
}
BENCHMARK(BM_SectionFrameWithRobots)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->ArgName("robots")
    ->Unit(benchmark::kMicrosecond);

// One robot's own work in a frame, from the 30-robot section less the empty one.
void BM_CostPerRobot(benchmark::State& state) {
  auto emptyWorld = buildSection(0), fullWorld = buildSection(30);
  tv::Engine &empty = emptyWorld->e(), &full = fullWorld->e();
  for (int i = 0; i < 180; ++i) {
    empty.frame(kDt);
    full.frame(kDt);
  }
  bench_alloc::PairedTiming t;
  for (auto _ : state) t.measure([&] { empty.frame(kDt); }, [&] { full.frame(kDt); });
  const double perRobotUs = t.differenceMs() * 1000 / 30;
  state.counters["us_per_robot"] = perRobotUs;
  state.counters["robot_share_of_60Hz_frame_pct_per_robot"] = 100 * perRobotUs / 1000 / kFrameBudgetMs;
}
BENCHMARK(BM_CostPerRobot)->Unit(benchmark::kMicrosecond);

// 100 robots against 30 in one run, frames taken in turn: linear growth is 3.33.
void BM_RobotScaling30To100(benchmark::State& state) {
  auto w30 = buildSection(30), w100 = buildSection(100);
  tv::Engine &e30 = w30->e(), &e100 = w100->e();
  for (int i = 0; i < 180; ++i) {
    e30.frame(kDt);
    e100.frame(kDt);
  }
  bench_alloc::FrameTiming t30, t100;
  for (auto _ : state) {
    t30.measure([&] { e30.frame(kDt); });
    t100.measure([&] { e100.frame(kDt); });
  }
  state.counters["frame30_ms"] = t30.ms();
  state.counters["frame100_ms"] = t100.ms();
  state.counters["ratio_100_to_30"] = t30.ms() > 0 ? t100.ms() / t30.ms() : 0;
}
BENCHMARK(BM_RobotScaling30To100)->Unit(benchmark::kMicrosecond);

// One frame of each kind, kept out of line so that a call-graph profile of a rewind benchmark can
// tell them apart by the caller (bench/profile_split.py counts the samples under each).
__attribute__((noinline)) void scrubbingFrame(tv::test::RobotWorld& w, float slider) {
  w.hub->SetWorldSliderValue(slider);
  w.e().frame(kDt);
  benchmark::ClobberMemory();
}
__attribute__((noinline)) void stillFrame(tv::test::RobotWorld& w) {
  w.e().frame(kDt);
  benchmark::ClobberMemory();
}

// A section of 100 robots with full histories, its rewind started and the sliders still.
std::unique_ptr<tv::test::RobotWorld> rewindingSection() {
  auto w = buildSection(100);
  w->frames(600);
  w->hub->Full_RecallMeter();
  w->hub->Listen_RecallButton();
  w->frames(5);
  return w;
}

// The world slider's next place in a drag: a few history entries back each frame, round again
// past the start.
float dragged(float v) {
  v -= 0.013f;
  return v < 0 ? v + 1 : v;
}

void reportScrub(benchmark::State& state, const bench_alloc::FrameTiming& still,
                 const bench_alloc::FrameTiming& scrub) {
  state.counters["still_frame_us"] = still.ms() * 1000;
  state.counters["scrub_frame_us"] = scrub.ms() * 1000;
  state.counters["ratio_scrub_to_still"] = still.ms() > 0 ? scrub.ms() / still.ms() : 0;
  state.counters["scrub_allocs_per_frame"] = scrub.allocsPerFrame();
}

// A rewind over 100 robots: frames with the world slider moving every frame against frames with
// the sliders still, taken in turn in two like worlds; and the scrub itself, every robot told of
// a new past frame (its one sight ray of the rewind step included).
void BM_RewindScrub100Robots(benchmark::State& state) {
  auto still = rewindingSection(), scrub = rewindingSection();
  std::vector<enemySc*> robots = scrub->e().findObjectsOfType<enemySc>();
  bench_alloc::FrameTiming tStill, tScrub, tRecall;
  float v = 1;
  int frame = 0;
  for (auto _ : state) {
    v = dragged(v);
    tStill.measure([&] { stillFrame(*still); });
    tScrub.measure([&] { scrubbingFrame(*scrub, v); });
    frame = (frame + 197) % 509;
    tRecall.measure([&] {
      for (enemySc* r : robots) r->InitiateRecall(frame);
    });
  }
  reportScrub(state, tStill, tScrub);
  state.counters["recall_100_robots_us"] = tRecall.ms() * 1000;
  state.counters["worlds_rewinding"] = (still->hub->recalling ? 1 : 0) + (scrub->hub->recalling ? 1 : 0);
  state.counters["time_scale"] = scrub->e().time().timeScale();
}
BENCHMARK(BM_RewindScrub100Robots)->Unit(benchmark::kMicrosecond);

// The same rewind in one world, as a player drags: 120 frames moving the world slider, then 120
// holding it, in turn. Each kind of frame finds the caches as the frame before it left them, so
// the still frames run warmer here than beside a second world, and the ratio comes out higher.
void BM_RewindScrubOneWorld100Robots(benchmark::State& state) {
  auto w = rewindingSection();
  bench_alloc::FrameTiming tStill, tScrub;
  constexpr int kSpell = 120;
  float v = 1;
  int frame = 0;
  for (auto _ : state) {
    if ((frame++ / kSpell) % 2 == 0) {
      tStill.measure([&] { stillFrame(*w); });
      continue;
    }
    v = dragged(v);
    tScrub.measure([&] { scrubbingFrame(*w, v); });
  }
  reportScrub(state, tStill, tScrub);
  state.counters["rewinding"] = w->hub->recalling ? 1 : 0;
}
BENCHMARK(BM_RewindScrubOneWorld100Robots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
