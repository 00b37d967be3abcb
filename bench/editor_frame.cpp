// What the level editor costs a frame: the grid's own work in a painting frame over a full grid
// (every cell taken, the pointer held and moving from cell to cell in obstacle mode), and writing
// plus reading back the text of a full level. Both are reported as a share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "FrameTiming.h"
#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelText.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"

using namespace tv;

namespace {

// Every cell taken, the kinds mixed as a crowded level would have them.
LevelLayout fullLevel() {
  LevelLayout l;
  for (int i = 0; i < LevelLayout::kCellCount; ++i) {
    const Vec3 p = LevelLayout::CellPosition(i);
    switch (i % 8) {
      case 0:
        l.robots.push_back(p);
        break;
      case 1:
        l.drones.push_back(p);
        break;
      case 2:
        l.turrets.push_back(p), l.angles.push_back(static_cast<float>(i) * 7.31f);
        break;
      case 3:
        l.terminals.push_back(p);
        break;
      default:
        l.obstacles.push_back(p);
        break;
    }
  }
  return l;
}

}  // namespace

static void BM_EditorPaintingFrameFullGrid(benchmark::State& state) {
  Engine engine;
  app::LaunchOptions o;
  o.headless = true;
  app::installServices(engine, o);
  engine.scenes().loadBuildList();
  PrefKeys::currentEditorLevel.set(engine.prefs(), "bench");
  PrefKeys::customLevel("bench").set(engine.prefs(), LevelText::Write(fullLevel()));
  engine.scenes().loadScene("Editor");
  for (int i = 0; i < 10; ++i) engine.frame(bench_alloc::kDt);
  Edit_boxes* grid = engine.findObjectOfType<Edit_boxes>();
  if (!grid || grid->level.obstacles.empty()) {
    state.SkipWithError("no editor grid");
    return;
  }
  // The engine's own call is switched off; the measured frame calls the grid itself.
  grid->setEnabled(false);
  InputScript& script = engine.service<Input>()->script();
  script.mouseButton(engine.time().frameCount() + 1, 0, true);
  bench_alloc::FrameTiming t;
  int n = 0;
  for (auto _ : state) {
    // The pointer sweeps the middle rows cell by cell (20 pixels a unit, cells 2 apart).
    const int cell = n++ % 130;
    script.mouseMove(engine.time().frameCount() + 1, 520 + 40 * static_cast<float>(cell % 7),
                     160 + 40 * static_cast<float>(cell / 7 % 11));
    engine.frame(bench_alloc::kDt);
    t.measure([&] { grid->update(); });
  }
  t.report(state);
  state.SetLabel("Edit_boxes::update, pointer held over a full grid");
}
BENCHMARK(BM_EditorPaintingFrameFullGrid)->Unit(benchmark::kMicrosecond);

static void BM_EditorWriteParseFullLevel(benchmark::State& state) {
  const LevelLayout level = fullLevel();
  bench_alloc::FrameTiming t;
  size_t bytes = 0;
  for (auto _ : state) {
    t.measure([&] {
      const std::string text = LevelText::Write(level);
      LevelLayout back;
      LevelText::Parse(text, back);
      bytes = text.size();
      benchmark::DoNotOptimize(back.obstacles.data());
    });
  }
  t.report(state, false);
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.SetLabel("write + parse, 169 entries and 21 facings");
}
BENCHMARK(BM_EditorWriteParseFullLevel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
