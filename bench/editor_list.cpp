// What the custom-level list costs as it grows: the list scene opened with 2,000, 20,000 and
// 200,000 names and run for 60 frames, a fresh engine each run, in the process's CPU time; each
// size is reported as the best of three runs ("_min"). Opening should grow with the list, not
// with its square: 20,000 names within 15 times 2,000, 200,000 within 15 times 20,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "FrameTiming.h"
#include "core/PrefKeys.h"
#include "editor/Level_Editor_Selection.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"

using namespace tv;

namespace {
std::string names(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "level" + std::to_string(i) + ":";
  return s;
}
}  // namespace

static void BM_EditorListOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string stored = names(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    app::LaunchOptions o;
    o.headless = true;
    app::installServices(*engine, o);
    engine->scenes().loadBuildList();
    PrefKeys::levelNames.set(engine->prefs(), stored);
    state.ResumeTiming();
    engine->scenes().loadScene("Editor_SelectionArea");
    for (int i = 0; i < 60; ++i) engine->frame(bench_alloc::kDt);
    state.PauseTiming();
    const auto* list = engine->findObjectOfType<Level_Editor_Selection>();
    if (!list || static_cast<int>(list->levelNames.size()) != n || list->indiv_level_buttons.empty()) {
      state.SkipWithError("the list did not read every name");
      return;
    }
    engine.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(n) + " names, open + 60 frames");
}
BENCHMARK(BM_EditorListOpen)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Iterations(1)
    ->Repetitions(3)
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
