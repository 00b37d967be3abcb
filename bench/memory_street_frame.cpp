// What a frame of the memory street costs headless, as a share of the 16.7 ms a 60 Hz display
// allows: 100 citizens roaming with their cards, 30 wanderers whose agents plan from where their
// walk carried them every frame, six officers pacing, and the avatar, rig and HUD.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "story/memory_tovika.h"
#include "story/policeMan_script.h"
#include "story/regularMan_script.h"

using namespace tv;

static void BM_MemoryStreetFrame(benchmark::State& state) {
  Engine engine;
  app::LaunchOptions o;
  o.headless = true;
  app::installServices(engine, o);
  engine.scenes().loadBuildList();
  engine.scenes().loadScene("memory_street");
  for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60.0f);  // the mesh baked, everyone under way
  const size_t citizens = engine.findObjectsOfType<regularMan_script>().size();
  const size_t wanderers = engine.findObjectsOfType<memory_tovika>().size();
  const size_t officers = engine.findObjectsOfType<policeMan_script>().size();
  if (citizens != 100 || wanderers != 30 || officers != 6) state.SkipWithError("the street is not the one measured");
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.frame(1.0f / 60.0f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = 1000.0 * seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["frame_ms"] = ms;
  state.counters["share_of_16.7ms_%"] = 100.0 * ms / (1000.0 / 60.0);
  state.SetLabel("headless frame: 100 citizens, 30 wanderers, 6 officers");
}
BENCHMARK(BM_MemoryStreetFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
