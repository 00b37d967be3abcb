// What the whole campaign costs, over the sections the build holds (so the same program measures
// more as sections land):
// - loading one section additively into the running campaign with its navigation bake, for every
//   section in turn (mean and worst);
// - a frame of the campaign at each checkpoint, its section and both neighbours loaded with their
//   robots, drones, turrets and wires, headless (run it under `taskset -c N` for one core);
// - the resident memory at its peak over a run through every checkpoint in order, each section
//   streaming in and out, and the longest frame of that run;
// - the longest frame of a crossing played as a player would (a new game from the start menu,
//   each section's walk script), as far as the walk scripts go: the streaming must never stall one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CpuTime.h"
#include "FrameTiming.h"
#include "core/PrefKeys.h"
#include "core/SceneParent.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "opposition/WireScript.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"
#include "support/CampaignCrossing.h"

namespace {

using bench_alloc::kDt;
using bench_alloc::kFrameBudgetMs;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<int> builtSections() {
  std::vector<int> out;
  for (int n = 0; n <= 28; ++n)
    if (tv::test::sectionBuilt(n)) out.push_back(n);
  return out;
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where there is none.
long statusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

// Starts the peak (VmHWM) again from what is resident now, so one run's peak is its own.
void resetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

void countOpposition(benchmark::State& state, tv::Engine& e) {
  state.counters["robots"] = static_cast<double>(e.findObjectsOfType<enemySc>().size());
  state.counters["drones"] = static_cast<double>(e.findObjectsOfType<drone_enemy>().size());
  state.counters["turrets"] = static_cast<double>(e.findObjectsOfType<turret_collision>().size());
  state.counters["wires"] = static_cast<double>(e.findObjectsOfType<WireScript>().size());
}

void BM_SectionLoadWithNavBake(benchmark::State& state) {
  tv::test::CampaignCrossing run;
  if (!run.startAt(0).empty()) {
    state.SkipWithError("the campaign did not settle at checkpoint 0");
    return;
  }
  tv::NavMesh* nav = run.engine.service<tv::NavMesh>();
  const std::vector<int> sections = builtSections();
  double total = 0, worst = 0;
  int worstSection = -1, loads = 0;
  for (auto _ : state) {
    for (int n : sections) {
      const std::string name = "split_" + std::to_string(n);
      if (run.engine.scenes().isLoaded(name)) continue;  // the ones around checkpoint 0 are in already
      const int tilesBefore = nav ? nav->tileCount() : 0;
      const auto t0 = Clock::now();
      run.engine.scenes().loadScene(name, tv::LoadMode::Additive);  // at once, outside a frame
      const double loadMs = msSince(t0);
      if (nav) nav->flush();
      const double ms = msSince(t0);
      state.PauseTiming();
      state.counters["load_ms_" + std::to_string(n)] = loadMs;
      state.counters["bake_ms_" + std::to_string(n)] = ms - loadMs;
      if (nav) state.counters["tiles_" + std::to_string(n)] = nav->tileCount() - tilesBefore;
      total += ms, ++loads;
      if (ms > worst) worst = ms, worstSection = n;
      run.engine.scenes().unloadSceneAsync(name);
      run.step(2);
      if (nav) nav->flush();
      state.ResumeTiming();
    }
  }
  state.counters["mean_ms"] = loads ? total / loads : 0;
  state.counters["worst_ms"] = worst;
  state.counters["worst_section"] = worstSection;
  state.counters["sections"] = static_cast<double>(sections.size());
}
BENCHMARK(BM_SectionLoadWithNavBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CampaignFrame(benchmark::State& state) {
  const int cp = static_cast<int>(state.range(0));
  tv::test::CampaignCrossing run;
  if (!run.startAt(cp).empty()) {
    state.SkipWithError(("the campaign did not settle at checkpoint " + std::to_string(cp)).c_str());
    return;
  }
  run.step(240);  // past the sections' first frames: robots on their rounds, drones aloft
  bench_alloc::FrameTiming timing;
  for (auto _ : state) timing.measure([&] { run.engine.frame(kDt); });
  timing.report(state);
  countOpposition(state, run.engine);
  int loaded = 0;
  for (int n = cp - 1; n <= cp + 1; ++n) loaded += run.engine.scenes().isLoaded("split_" + std::to_string(n)) ? 1 : 0;
  state.counters["sections_loaded"] = loaded;
}

// Through every checkpoint in order: the avatar is put on each (its agent warped there), which
// saves it and streams the sections along, and the run waits for the streaming to settle.
void BM_CampaignRunPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    resetPeak();
    const long before = statusKb("VmRSS");
    tv::test::CampaignCrossing run;
    if (!run.startAt(0).empty()) {
      state.SkipWithError("the campaign did not settle at checkpoint 0");
      return;
    }
    double worst = 0;
    int worstAt = 0, reached = 0;
    for (int cp = 1; cp <= 28; ++cp) {
      tv::GameObject* mark = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(cp));
      tv::GameObject* player = run.findPlayer();
      if (!mark || !player) break;
      tv::Vec3 at = mark->transform().position();
      if (auto* agent = player->getComponent<tv::NavMeshAgent>()) agent->warp(at);
      player->transform().setPosition(at);
      auto frames = [&](int n) {
        for (int i = 0; i < n && !(i > 30 && run.settledAt(cp)); ++i) {
          const auto t0 = Clock::now();
          run.engine.frame(kDt);
          const double ms = msSince(t0);
          if (ms > worst) worst = ms, worstAt = cp;
        }
      };
      frames(120);
      if (PrefKeys::combinedLoadPoint.get(run.engine.prefs()) == cp) {
        ++reached;
      } else if (auto* parent = run.engine.findObjectOfType<SceneParent>()) {
        // No floor under a checkpoint whose section is not built yet (or the avatar was caught on
        // the way): what the checkpoint's trigger does, saving it and streaming the sections.
        PrefKeys::combinedLoadPoint.set(run.engine.prefs(), cp);
        parent->ActivateSceneObj();
      }
      frames(600);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM")) / 1024.0;
    state.counters["rss_before_MB"] = static_cast<double>(before) / 1024.0;
    state.counters["checkpoints_walked_onto"] = reached;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_checkpoint"] = worstAt;
  }
}
BENCHMARK(BM_CampaignRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The frames in which one section streams in: the campaign settled at checkpoint cp - 1, the
// avatar put on checkpoint cp, so the streaming reads section cp + 1, builds it and bakes it while
// the game goes on. Each frame is timed in the game thread's CPU time (the bake's threads too, as
// the process's), with the tiles it baked; the worst frame and what happened in it are reported.
void BM_StreamingFrames(benchmark::State& state) {
  const int cp = static_cast<int>(state.range(0));
  for (auto _ : state) {
    tv::test::CampaignCrossing run;
    if (!run.startAt(cp - 1).empty()) {
      state.SkipWithError("the campaign did not settle");
      return;
    }
    tv::NavMesh* nav = run.engine.service<tv::NavMesh>();
    tv::GameObject* mark = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(cp));
    tv::GameObject* player = run.findPlayer();
    if (!nav || !mark || !player) {
      state.SkipWithError("no checkpoint or avatar");
      return;
    }
    const tv::Vec3 at = mark->transform().position();
    if (auto* agent = player->getComponent<tv::NavMeshAgent>()) agent->warp(at);
    player->transform().setPosition(at);
    // What the checkpoint's trigger does: saves it and streams the sections along.
    PrefKeys::combinedLoadPoint.set(run.engine.prefs(), cp);
    if (auto* parent = run.engine.findObjectOfType<SceneParent>()) parent->ActivateSceneObj();
    const std::string next = "split_" + std::to_string(cp + 1);
    double worst = 0, worstProcess = 0, total = 0;
    int worstTiles = 0, worstFrame = -1, loadFrame = -1, bakeFrames = 0, maxTiles = 0;
    for (int i = 0; i < 240; ++i) {
      const bool before = run.engine.scenes().isLoaded(next);
      const int tiles0 = nav->tileCount();
      const double c0 = bench_cpu::threadSeconds(), p0 = bench_cpu::processSeconds();
      run.engine.frame(kDt);
      const double ms = (bench_cpu::threadSeconds() - c0) * 1000, pms = (bench_cpu::processSeconds() - p0) * 1000;
      const int baked = std::abs(nav->tileCount() - tiles0);
      if (!before && run.engine.scenes().isLoaded(next)) loadFrame = i;
      if (baked) ++bakeFrames, maxTiles = std::max(maxTiles, baked);
      total += ms;
      if (ms > worst) worst = ms, worstProcess = pms, worstTiles = baked, worstFrame = i;
    }
    state.counters["worst_cpu_ms"] = worst;
    state.counters["worst_process_cpu_ms"] = worstProcess;
    state.counters["worst_frame"] = worstFrame;
    state.counters["worst_frame_tiles"] = worstTiles;
    state.counters["load_frame"] = loadFrame;
    state.counters["bake_frames"] = bakeFrames;
    state.counters["most_tiles_a_frame"] = maxTiles;
    state.counters["mean_cpu_ms"] = total / 240;
  }
}

// A crossing whose every frame is timed; frames in which a section came in or went are the
// streaming's own. Wall time, and the CPU time of the game thread and of the whole process (the
// bake's threads too): the CPU figures hold on a machine other programs share.
struct TimedCrossing : tv::test::CampaignCrossing {
  double worst = 0, total = 0, worstStreaming = 0;
  double worstCpu = 0, worstProcessCpu = 0, worstStreamingCpu = 0, totalCpu = 0;
  long frames = 0, streamingFrames = 0, lastStreamed = -1000;
  int worstSection = -1, current = -1;
  // The slowest frames of the game thread, with what happened in them: which of the streaming's
  // steps (a section built, tiles baked) or none.
  struct Slow {
    double cpu, processCpu;
    int section, tiles;
    long sinceStreamed;
    std::string what;
  };
  std::vector<Slow> slowest;
  std::string sections() {
    std::string s;
    engine.scenes().eachLoadedScene([&](tv::Scene* scene) {
      if (scene->name.rfind("split_", 0) == 0) s += scene->name + " ";
    });
    return s;
  }
  void tick() override {
    const std::string before = sections();
    tv::NavMesh* nav = engine.service<tv::NavMesh>();
    const int tiles0 = nav ? nav->tileCount() : 0;
    const auto t0 = Clock::now();
    const double c0 = bench_cpu::threadSeconds(), p0 = bench_cpu::processSeconds();
    engine.frame(kDt);
    const double cpu = (bench_cpu::threadSeconds() - c0) * 1000, pcpu = (bench_cpu::processSeconds() - p0) * 1000;
    const double ms = msSince(t0);
    total += ms, totalCpu += cpu, ++frames;
    if (ms > worst) worst = ms, worstSection = current;
    worstProcessCpu = std::max(worstProcessCpu, pcpu);
    const std::string after = sections();
    const bool streamed = after != before;
    if (streamed) lastStreamed = frames;
    worstCpu = std::max(worstCpu, cpu);
    if (streamed) worstStreaming = std::max(worstStreaming, ms), worstStreamingCpu = std::max(worstStreamingCpu, cpu);
    if (streamed) ++streamingFrames;
    if (slowest.size() < 8 || cpu > slowest.back().cpu) {
      const int tiles = nav ? std::abs(nav->tileCount() - tiles0) : 0;
      slowest.push_back(
          {cpu, pcpu, current, tiles, frames - lastStreamed, streamed ? "sections now: " + after : std::string()});
      std::sort(slowest.begin(), slowest.end(), [](const Slow& a, const Slow& b) { return a.cpu > b.cpu; });
      if (slowest.size() > 8) slowest.pop_back();
    }
  }
};

void BM_StreamedCrossing(benchmark::State& state) {
  for (auto _ : state) {
    TimedCrossing run;
    if (!run.newGame().empty()) {
      state.SkipWithError("the new game did not reach the campaign");
      return;
    }
    // the menu and intro are not counted
    run.worst = run.total = run.worstStreaming = run.worstCpu = run.worstProcessCpu = run.worstStreamingCpu = 0;
    run.totalCpu = 0, run.frames = run.streamingFrames = 0;
    run.slowest.clear();
    int crossed = 0;
    for (int n = 0; n <= tv::test::CampaignCrossing::kLastSection; ++n) {
      run.current = n;
      if (!run.missing(n).empty()) break;
      const std::string failed = run.cross(n);
      if (!failed.empty()) {
        state.SetLabel("stopped: " + failed.substr(0, 80));
        break;
      }
      crossed = n + 1;
    }
    if (state.error_occurred()) return;
    std::printf(
        "slowest frames of the game thread (CPU ms; the process's; section; tiles baked; frames since a "
        "section came in or went):\n");
    for (const auto& f : run.slowest)
      std::printf("  %6.2f %6.2f  section %2d  tiles %2d  +%ld %s\n", f.cpu, f.processCpu, f.section, f.tiles,
                  f.sinceStreamed, f.what.c_str());
    state.counters["sections_crossed"] = crossed;
    state.counters["frames"] = static_cast<double>(run.frames);
    state.counters["frame_ms"] = run.frames ? run.total / static_cast<double>(run.frames) : 0;
    state.counters["frame_cpu_ms"] = run.frames ? run.totalCpu / static_cast<double>(run.frames) : 0;
    state.counters["worst_frame_ms"] = run.worst;
    state.counters["worst_frame_section"] = run.worstSection;
    state.counters["worst_cpu_ms"] = run.worstCpu;
    state.counters["worst_process_cpu_ms"] = run.worstProcessCpu;
    state.counters["worst_share_of_60Hz_frame_pct"] = 100 * run.worstCpu / kFrameBudgetMs;
    state.counters["streaming_frames"] = static_cast<double>(run.streamingFrames);
    state.counters["worst_streaming_frame_ms"] = run.worstStreaming;
    state.counters["worst_streaming_cpu_ms"] = run.worstStreamingCpu;
  }
}
BENCHMARK(BM_StreamedCrossing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // One frame benchmark per checkpoint whose section exists (its neighbours come along); the
  // argument is the checkpoint.
  auto* frame = benchmark::RegisterBenchmark("BM_CampaignFrame", BM_CampaignFrame);
  frame->Unit(benchmark::kMicrosecond);
  for (int cp : builtSections())
    if (cp > 0) frame->Arg(cp);
  auto* streaming = benchmark::RegisterBenchmark("BM_StreamingFrames", BM_StreamingFrames);
  streaming->Unit(benchmark::kMillisecond)->Iterations(1);
  for (int cp : builtSections())
    if (cp > 0 && cp < 28 && tv::test::sectionBuilt(cp + 1)) streaming->Arg(cp);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
