// Every scene of the build list as the game loads it: the menus, levels and story scenes alone
// (single), the overlay, the settings, the skills, the dreams and the sections additively over the
// running campaign. For each one, the load with its navigation bake, then 600 frames headless (run
// the program under `taskset -c N` for one core) and 300 frames drawn at 1280x720 on the cheap path
// (the full path's rate beside it with TOVIKA_BENCH_FULL=1; none with TOVIKA_BENCH_DRAWN=0, only
// those with TOVIKA_BENCH_DRAWN=only; the best of N runs, each in a world of its own, with
// TOVIKA_BENCH_RUNS=N; the game thread's own share of a drawn frame in main_ms/f). A
// section is loaded into a campaign standing two checkpoints away, as the streaming brings it in,
// and played at its own checkpoint. The load is timed twice: at once outside a frame with its whole
// bake (load_ms, bake_ms; their CPU time beside), and as the running game asks for it, its worst
// frame while it reads, builds and bakes a share a frame (ldf_cpu: the game thread's CPU; ldf_proc:
// every thread's, the bake's too; ldb_cpu, ldb_proc: the same over the frames after the one that
// built it, its bake's). Build-list entries with no scene file are skipped and listed.
// At the end the program prints one table, a row per scene, and the worst row of each column.
//
//   build/scenes                                   every scene
//   build/scenes --benchmark_filter='split_2[0-9]'  some of them
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CpuTime.h"
#include "FrameTiming.h"
#include "core/PrefKeys.h"
#include "engine/core/Cores.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/RenderService.h"
#include "engine/scene/SceneManager.h"
#include "nlohmann/json.hpp"
#include "support/CampaignCrossing.h"

namespace {

using bench_alloc::kDt;
using Clock = std::chrono::steady_clock;

constexpr int kHeadlessFrames = 600;
constexpr int kDrawnFrames = 300;
constexpr int kSettleFrames = 120;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// CPU time of the calling thread, to the nanosecond: what one frame of the game thread costs,
// whatever else the machine runs.
double threadNowMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Entry {
  int index = -1;
  std::string name;
  bool hasFile = false;
};

std::vector<Entry> buildList() {
  std::vector<Entry> out;
  std::ifstream in(std::string(TOVIKA_ASSET_DIR) + "/build.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("scenes")) return out;
  int i = 0;
  for (const auto& s : j["scenes"]) {
    Entry e;
    e.index = i++;
    e.name = s.value("name", "");
    const std::string file = s.value("file", "");
    e.hasFile = !file.empty() && std::filesystem::exists(std::string(TOVIKA_ASSET_DIR) + "/" + file);
    out.push_back(e);
  }
  return out;
}

// The scenes the game loads over the running campaign (the others replace what is loaded).
bool overCampaign(const std::string& name) {
  static const std::set<std::string> kOver = {"InfoTerminal", "Settings",         "skillManager",   "Dream_Trainyard",
                                              "Rubik_Dream",  "Playground_Dream", "Dream_Graveyard"};
  return kOver.count(name) || name.rfind("split_", 0) == 0;
}

int sectionOf(const std::string& name) { return name.rfind("split_", 0) == 0 ? std::atoi(name.c_str() + 6) : -1; }

struct Row {
  std::string name;
  std::string how;
  double loadMs = 0, bakeMs = 0, loadCpuMs = 0, bakeCpuMs = 0;  // wall; CPU of every thread (the bake's too)
  double streamWorstCpuMs = 0, streamWorstProcessMs = 0;        // the worst frame of a load inside frames
  double bakeWorstCpuMs = 0, bakeWorstProcessMs = 0;            // of those after the build
  double meanMs = 0, worstMs = 0, meanCpuMs = 0, worstCpuMs = 0, allocs = 0;
  double fps = 0, cpuMsPerFrame = 0, mainCpuMsPerFrame = 0, fullFps = -1;
  double stolenPct = -1;  // of the drawn run's cores' time, taken by the host for others
  bool drawn = false;
};
std::vector<Row>& rows() {
  static std::vector<Row> r;
  return r;
}

void settle(tv::test::LevelWorld& w, int frames) {
  for (int i = 0; i < frames; ++i) w.engine.frame(kDt);
}

// Puts the avatar on checkpoint cp (its agent warped there) and lets the streaming follow it.
void standOn(tv::test::CampaignCrossing& run, int cp) {
  tv::GameObject* mark = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(cp));
  tv::GameObject* player = run.findPlayer();
  if (!mark || !player) return;
  const tv::Vec3 at = mark->transform().position();
  if (auto* agent = player->getComponent<tv::NavMeshAgent>()) agent->warp(at);
  player->transform().setPosition(at);
  for (int i = 0; i < 900 && !(i > 30 && run.settledAt(cp)); ++i) run.engine.frame(kDt);
}

// The scene loaded as the game loads it into `run`, timed with its bake; the world is then where
// the frames are measured. False when the campaign under it did not settle.
// What the scene is loaded over: the campaign standing two checkpoints from a section (at the
// start for the overlay, the settings and the dreams), or nothing but the build list.
bool underIt(tv::test::CampaignCrossing& run, const std::string& name) {
  const int section = sectionOf(name);
  if (overCampaign(name)) {
    const int base = section < 0 ? 0 : section >= 2 ? section - 2 : section + 2;
    if (!run.startAt(base).empty()) return false;
  } else if (!run.engine.scenes().loadBuildList()) {
    return false;
  }
  if (tv::NavMesh* nav = run.engine.service<tv::NavMesh>()) nav->flush();
  return true;
}

bool loadAsTheGame(tv::test::CampaignCrossing& run, const std::string& name, Row* row) {
  tv::NavMesh* nav = run.engine.service<tv::NavMesh>();
  const int section = sectionOf(name);
  if (!underIt(run, name)) return false;
  const auto t0 = Clock::now();
  const double c0 = bench_cpu::processSeconds();
  run.engine.scenes().loadScene(name, overCampaign(name) ? tv::LoadMode::Additive : tv::LoadMode::Single);
  const double loadMs = msSince(t0), c1 = bench_cpu::processSeconds();
  if (nav) nav->flush();
  if (row) {
    row->loadMs = loadMs, row->bakeMs = msSince(t0) - loadMs;
    row->loadCpuMs = (c1 - c0) * 1000, row->bakeCpuMs = (bench_cpu::processSeconds() - c1) * 1000;
  }
  if (section >= 0 && section <= 28) standOn(run, section);
  settle(run, kSettleFrames);
  return true;
}

// The scene loaded as the running game asks for it (inside a frame: its file read in one frame, its
// objects built in a later one, its mesh baked a share a frame after that), each frame timed until
// the scene stands and its mesh has not changed for 30 frames: the worst of those frames in the game
// thread's CPU and in the whole process's (the bake's threads too).
void loadedInFrames(const std::string& name, Row& row) {
  tv::test::CampaignCrossing run;
  if (!underIt(run, name)) return;
  tv::NavMesh* nav = run.engine.service<tv::NavMesh>();
  auto op =
      run.engine.scenes().loadSceneAsync(name, overCampaign(name) ? tv::LoadMode::Additive : tv::LoadMode::Single);
  int stable = 0, tiles = -1;
  for (int i = 0; i < 900 && stable < 30; ++i) {
    const bool built = op && op->isDone();
    const double c0 = threadNowMs(), p0 = bench_cpu::processSeconds();
    run.engine.frame(kDt);
    const double cpu = threadNowMs() - c0, process = (bench_cpu::processSeconds() - p0) * 1000;
    row.streamWorstCpuMs = std::max(row.streamWorstCpuMs, cpu);
    row.streamWorstProcessMs = std::max(row.streamWorstProcessMs, process);
    if (built) {
      row.bakeWorstCpuMs = std::max(row.bakeWorstCpuMs, cpu);
      row.bakeWorstProcessMs = std::max(row.bakeWorstProcessMs, process);
    }
    const int now = nav ? nav->tileCount() : 0;
    stable = op && op->isDone() && now == tiles ? stable + 1 : 0;
    tiles = now;
  }
}

void drawnFrames(const std::string& name, Row& row, bool full) {
  tv::test::CampaignCrossing run(tv::test::LevelWorld::drawnOptions(1));
  tv::RenderService* render = run.drawing(1280, 720);
  if (!render) return;
  render->quality = full ? tv::RenderQuality::Full : tv::RenderQuality::Cheap;
  if (!loadAsTheGame(run, name, nullptr)) return;
  const auto t0 = Clock::now();
  const double c0 = bench_cpu::processSeconds(), m0 = threadNowMs(), s0 = bench_cpu::stolenSeconds();
  for (int i = 0; i < kDrawnFrames; ++i) {
    run.engine.frame(kDt);
    render->backend()->finish();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = bench_cpu::processSeconds() - c0;
  const double s1 = bench_cpu::stolenSeconds();
  // Of several runs the fastest stands, with its own CPU figures: what slows a run down on a
  // shared machine is somebody else's.
  if (full) {
    row.fullFps = std::max(row.fullFps, kDrawnFrames / seconds);
    return;
  }
  if (row.drawn && kDrawnFrames / seconds <= row.fps) return;
  row.drawn = true;
  row.fps = kDrawnFrames / seconds;
  row.cpuMsPerFrame = cpu * 1000 / kDrawnFrames;
  row.mainCpuMsPerFrame = (threadNowMs() - m0) / kDrawnFrames;
  row.stolenPct = s0 >= 0 && s1 >= s0 ? 100 * (s1 - s0) / (seconds * tv::usableCores()) : -1;
  if (const char* dir = std::getenv("TOVIKA_BENCH_SHOT"))
    render->saveScreenshot(std::string(dir) + "/" + name + ".png");
}

void BM_Scene(benchmark::State& state, const std::string& name) {
  Row row;
  row.name = name;
  row.how = overCampaign(name) ? "over campaign" : "single";
  const char* drawn = std::getenv("TOVIKA_BENCH_DRAWN");
  const bool drawnOnly = drawn && std::string(drawn) == "only";
  for (auto _ : state) {
    if (drawnOnly) continue;
    tv::test::CampaignCrossing run;
    if (!loadAsTheGame(run, name, &row)) {
      state.SkipWithError("the campaign under it did not settle");
      return;
    }
    bench_alloc::FrameTiming timing;
    double cpuTotal = 0;
    for (int i = 0; i < kHeadlessFrames; ++i) {
      const double c0 = threadNowMs();
      timing.measure([&] { run.engine.frame(kDt); });
      const double c = threadNowMs() - c0;
      cpuTotal += c;
      row.worstCpuMs = std::max(row.worstCpuMs, c);
    }
    row.meanMs = timing.ms();
    row.worstMs = timing.worst * 1000;
    row.allocs = timing.allocsPerFrame();
    row.meanCpuMs = cpuTotal / kHeadlessFrames;
  }
  if (!drawnOnly) loadedInFrames(name, row);
  // The drawn frames run after the timed loop, in a world of their own (TOVIKA_BENCH_DRAWN=0
  // leaves them out: the loads and headless frames alone take a few minutes, not an hour).
  if (!drawn || std::string(drawn) != "0") {
    const char* runs = std::getenv("TOVIKA_BENCH_RUNS");
    const bool fullToo = std::getenv("TOVIKA_BENCH_FULL") != nullptr;
    for (int k = 0, n = std::clamp(runs ? std::atoi(runs) : 1, 1, 10); k < n; ++k) {
      drawnFrames(name, row, false);
      if (fullToo) drawnFrames(name, row, true);
    }
  }
  state.counters["load_ms"] = row.loadMs;
  state.counters["bake_ms"] = row.bakeMs;
  state.counters["load_cpu_ms"] = row.loadCpuMs;
  state.counters["bake_cpu_ms"] = row.bakeCpuMs;
  state.counters["load_frame_cpu_ms"] = row.streamWorstCpuMs;
  state.counters["load_frame_process_ms"] = row.streamWorstProcessMs;
  state.counters["load_bake_frame_cpu_ms"] = row.bakeWorstCpuMs;
  state.counters["load_bake_frame_process_ms"] = row.bakeWorstProcessMs;
  state.counters["frame_ms"] = row.meanMs;
  state.counters["worst_ms"] = row.worstMs;
  state.counters["worst_cpu_ms"] = row.worstCpuMs;
  state.counters["allocs_per_frame"] = row.allocs;
  state.counters["fps"] = row.fps;
  state.counters["cpu_ms_per_frame"] = row.cpuMsPerFrame;
  state.counters["main_cpu_ms_per_frame"] = row.mainCpuMsPerFrame;
  if (row.fullFps >= 0) state.counters["full_fps"] = row.fullFps;
  if (row.stolenPct >= 0) state.counters["stolen_pct"] = row.stolenPct;
  rows().push_back(row);
}

void printTable(const std::vector<Entry>& skipped) {
  if (rows().empty()) return;
  std::printf("\n%-22s %-14s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "scene",
              "loaded", "load_ms", "bake_ms", "load_cpu", "bake_cpu", "ldf_cpu", "ldf_proc", "ldb_cpu", "ldb_proc",
              "frame_ms", "worst_ms", "cpu_ms", "wcpu_ms", "allocs/f", "fps", "cpu_ms/f", "main_ms/f", "full_fps",
              "stolen%");
  auto line = [](const Row& r) {
    std::printf(
        "%-22s %-14s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.3f %8.2f %8.3f %8.2f %8.2f %8.1f %8.2f %8.2f "
        "%8.1f %8.1f\n",
        r.name.c_str(), r.how.c_str(), r.loadMs, r.bakeMs, r.loadCpuMs, r.bakeCpuMs, r.streamWorstCpuMs,
        r.streamWorstProcessMs, r.bakeWorstCpuMs, r.bakeWorstProcessMs, r.meanMs, r.worstMs, r.meanCpuMs, r.worstCpuMs,
        r.allocs, r.drawn ? r.fps : 0.0, r.drawn ? r.cpuMsPerFrame : 0.0, r.drawn ? r.mainCpuMsPerFrame : 0.0,
        r.fullFps, r.drawn ? r.stolenPct : -1.0);
  };
  for (const Row& r : rows()) line(r);
  // The worst row of each column (the lowest rate for the rates).
  struct Col {
    const char* name;
    double Row::*field;
    bool lowest;
  };
  const Col cols[] = {{"load_ms", &Row::loadMs, false},
                      {"bake_ms", &Row::bakeMs, false},
                      {"load_cpu_ms", &Row::loadCpuMs, false},
                      {"bake_cpu_ms", &Row::bakeCpuMs, false},
                      {"load_frame_cpu_ms", &Row::streamWorstCpuMs, false},
                      {"load_frame_process_ms", &Row::streamWorstProcessMs, false},
                      {"load_bake_frame_cpu_ms", &Row::bakeWorstCpuMs, false},
                      {"load_bake_frame_process_ms", &Row::bakeWorstProcessMs, false},
                      {"frame_ms", &Row::meanMs, false},
                      {"worst_ms", &Row::worstMs, false},
                      {"cpu_ms", &Row::meanCpuMs, false},
                      {"worst_cpu_ms", &Row::worstCpuMs, false},
                      {"allocs_per_frame", &Row::allocs, false},
                      {"fps", &Row::fps, true},
                      {"cpu_ms_per_frame", &Row::cpuMsPerFrame, false},
                      {"main_cpu_ms_per_frame", &Row::mainCpuMsPerFrame, false}};
  std::printf("\nworst per column:\n");
  for (const Col& c : cols) {
    const Row* worst = nullptr;
    for (const Row& r : rows()) {
      if (c.lowest && !r.drawn) continue;
      if (!worst || (c.lowest ? r.*c.field < worst->*c.field : r.*c.field > worst->*c.field)) worst = &r;
    }
    if (worst) std::printf("  %-17s %10.3f  %s\n", c.name, worst->*c.field, worst->name.c_str());
  }
  if (!skipped.empty()) {
    std::printf("\nskipped (no scene file):");
    for (const Entry& e : skipped) std::printf(" %d %s", e.index, e.name.c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  std::vector<Entry> skipped;
  for (const Entry& e : buildList()) {
    if (!e.hasFile) {
      skipped.push_back(e);
      continue;
    }
    benchmark::RegisterBenchmark(("BM_Scene/" + e.name).c_str(), BM_Scene, e.name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  printTable(skipped);
  benchmark::Shutdown();
  return 0;
}
