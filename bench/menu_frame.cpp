// What the start menu costs: building its scene, and one headless frame of it while the camera
// glides between stations.
#include <benchmark/benchmark.h>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "ui/StartMenu_Cam.h"

using namespace tv;

namespace {
void setUp(Engine& engine) {
  app::LaunchOptions o;
  o.headless = true;
  app::installServices(engine, o);
  engine.scenes().loadBuildList();
}
}  // namespace

static void BM_LoadStartMenu(benchmark::State& state) {
  Engine engine;
  setUp(engine);
  for (auto _ : state) {
    engine.scenes().loadScene("startMenu");
    benchmark::DoNotOptimize(engine.objectCount());
  }
  state.SetLabel("the whole menu scene, single load");
}
BENCHMARK(BM_LoadStartMenu)->Unit(benchmark::kMillisecond);

static void BM_StartMenuFrame(benchmark::State& state) {
  Engine engine;
  setUp(engine);
  engine.scenes().loadScene("startMenu");
  engine.frame(1.0f / 60.0f);
  StartMenu_Cam* cam = engine.findObjectOfType<StartMenu_Cam>();
  int n = 0;
  for (auto _ : state) {
    // A new glide every four seconds, back and forth between two stations.
    if (n++ % 240 == 0) (n / 240) % 2 ? cam->MoveToStart(false) : cam->MoveToExtraMenus(true);
    engine.frame(1.0f / 60.0f);
  }
  state.SetLabel("headless frame of the title page, camera gliding");
}
BENCHMARK(BM_StartMenuFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
