// What endless mode costs: drawing a layout at the hardest counter, and the heaviest frame of a
// generation (the level built, the frame that wakes it and rebakes the nav mesh, the exit's and
// every terminal's path check), as shares of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "FrameTiming.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelGenerator.h"
#include "editor/SecurityTerminal_Infinite.h"
#include "editor/Teleporter.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

using namespace tv;

static void BM_EndlessRandomizeCounter12(benchmark::State& state) {
  Random rng(7);
  LevelLayout level;
  bench_alloc::FrameTiming t;
  for (auto _ : state) {
    t.measure([&] {
      LevelGenerator::Generate(12, rng, level);
      benchmark::DoNotOptimize(level.obstacles.data());
    });
  }
  t.report(state);
  state.SetLabel("LevelGenerator::Generate, counter 12");
}
BENCHMARK(BM_EndlessRandomizeCounter12)->Unit(benchmark::kMicrosecond);

static void BM_EndlessBuildFrame(benchmark::State& state) {
  Engine engine;
  app::LaunchOptions o;
  o.headless = true;
  app::installServices(engine, o);
  engine.scenes().loadBuildList();
  engine.scenes().loadScene("Infinite");
  for (int i = 0; i < 20; ++i) engine.frame(bench_alloc::kDt);
  Teleporter* tp = engine.findObjectOfType<Teleporter>();
  if (!tp || !tp->edit_boxes_script || tp->Generating()) {
    state.SkipWithError("no endless level");
    return;
  }
  tp->setEnabled(false);
  Edit_boxes* grid = tp->edit_boxes_script.get();
  if (tv::GameObject* c = engine.find("InfiniteHUD/TerminalCounter")) c->getComponent<tv::Text>()->text = "12";
  bench_alloc::FrameTiming t;
  for (auto _ : state) {
    state.PauseTiming();
    grid->DeleteObjects();
    engine.frame(bench_alloc::kDt);
    tp->editObjects->setActive(true);
    grid->Randomize();
    tp->editObjects->setActive(false);
    state.ResumeTiming();
    t.measure([&] {
      grid->InstantiateObjects();
      engine.frame(bench_alloc::kDt);
      tp->ClearPathForPlayer();
      for (SecurityTerminal_Infinite* s : engine.findObjectsOfType<SecurityTerminal_Infinite>())
        s->DrawPathToPlayerStart();
    });
  }
  t.report(state);
  state.SetLabel("build + waking frame (nav rebake) + path checks, counter 12");
}
BENCHMARK(BM_EndlessBuildFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
