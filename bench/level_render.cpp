// Frames per second of the first level as the game draws it, at 1280x720 offscreen, in the full
// and the cheap quality: a fixed run of frames after the level has settled, the whole frame (play
// and drawing) timed, the GL work finished each frame. With LEVEL_RENDER_PNG set to a folder, the
// last frame of each quality is saved there (level_1_full.png, level_1_cheap.png) to be looked at.
// BM_SectionFrames/N does the same for campaign section N, loaded as a continued game at its
// checkpoint with the sections and the decor round it (section_N_cheap.png, section_N_full.png).
// LEVEL_RENDER_ALL_LAMPS=1 lights every mesh by every lamp of the pass, as the renderer did before
// it chose lamps per draw (with LP_NUM_THREADS set to the machine's cores less one, the old figures).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/CpuTime.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "support/CampaignCrossing.h"
#include "support/LevelWorld.h"

namespace {

constexpr int kFrames = 300;

// Frames of `w` (already loaded and settled) drawn at 1280x720 in the quality asked for, timed
// and counted, the last one saved as `shot` (with "_cheap.png" or "_full.png") into LEVEL_RENDER_PNG.
void drawnFrames(benchmark::State& state, tv::test::LevelWorld& w, tv::RenderService* render, bool cheap,
                 const std::string& shot) {
  state.SetLabel(std::string(cheap ? "cheap" : "full") + " on " + render->graphicsDeviceName());
  render->quality = cheap ? tv::RenderQuality::Cheap : tv::RenderQuality::Full;
  if (std::getenv("LEVEL_RENDER_ALL_LAMPS")) render->lampsPerDraw = false;
  w.frames(60);
  double seconds = 0, cpu = 0, mainCpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double c0 = bench_cpu::processSeconds(), m0 = bench_cpu::threadSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      w.engine.frame(tv::test::kDt);
      render->backend()->finish();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += bench_cpu::processSeconds() - c0;
    mainCpu += bench_cpu::threadSeconds() - m0;
    frames += kFrames;
  }
  if (const char* dir = std::getenv("LEVEL_RENDER_PNG"))
    render->saveScreenshot(std::string(dir) + "/" + shot + (cheap ? "_cheap.png" : "_full.png"));
  const tv::RenderStats s = render->stats();
  state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
  state.counters["frame_ms"] = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
  // The work a frame takes on every core (the rasterizer's threads too): steadier than the frame
  // rate on a machine that other programs share.
  state.counters["cpu_ms_per_frame"] = frames ? cpu * 1000 / static_cast<double>(frames) : 0;
  state.counters["main_cpu_ms_per_frame"] = frames ? mainCpu * 1000 / static_cast<double>(frames) : 0;
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["width"] = render->screenWidth();
  state.counters["height"] = render->screenHeight();
}

void BM_FirstLevelFrames(benchmark::State& state) {
  tv::EngineOptions o;
  o.headless = false;
  tv::test::LevelWorld w(o);
  tv::RenderService* render = tv::RenderService::of(w.engine);
  if (!render || !render->drawing() || !w.open("Level_1")) {
    state.SkipWithError("no OpenGL 3.3 context or no level");
    return;
  }
  render->setScreenSize(1280, 720);
  drawnFrames(state, w, render, state.range(0) == 0, "level_1");
}

void BM_SectionFrames(benchmark::State& state) {
  const int section = static_cast<int>(state.range(1));
  if (!tv::test::sectionBuilt(section)) {
    state.SkipWithError("no such section");
    return;
  }
  tv::test::CampaignCrossing run(tv::test::LevelWorld::drawnOptions(1));
  tv::RenderService* render = run.drawing(1280, 720);
  if (!render) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const std::string failed = run.startAt(section);
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  drawnFrames(state, run, render, state.range(0) == 0, "section_" + std::to_string(section));
}
BENCHMARK(BM_FirstLevelFrames)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// A few sections of every kind: hand-laid, generated, the decor's pillars in view.
BENCHMARK(BM_SectionFrames)
    ->ArgsProduct({{0, 1}, {1, 4, 10, 16, 22}})
    ->ArgNames({"quality", "section"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
