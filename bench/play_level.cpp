// What a player feels on the first level: a whole frame of play (one physics step, the avatar
// walking on its agent, the camera following, the HUD) and a frame of rewind scrubbing, where
// both sliders move and every participant is told of the new past frame.
#include <benchmark/benchmark.h>

#include "core/Input_script.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "support/LevelWorld.h"

namespace {
struct Level : tv::test::LevelWorld {
  Input_script* hub = nullptr;
  tv::GameObject* player = nullptr;
  Level() {
    open("CombineTest");
    player = findPlayer();
    hub = findHub();
    frames(600);  // a full history
  }
};

void BM_PlayFrame(benchmark::State& state) {
  Level l;
  if (!l.hub) {
    state.SkipWithError("no level");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    // Walk back and forth across the room.
    if (n++ % 240 == 0) l.hub->raycastPoint = (n / 240) % 2 ? tv::Vec3(12, 0, 12) : tv::Vec3(-3, 0, -3);
    l.engine.frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_RewindScrubFrame(benchmark::State& state) {
  Level l;
  if (!l.hub) {
    state.SkipWithError("no level");
    return;
  }
  l.hub->Listen_RecallButton();
  float v = 1;
  for (auto _ : state) {
    v -= 0.01f;
    if (v < 0) v = 1;
    l.hub->SetAvatarSliderValue(v);
    l.hub->SetWorldSliderValue(v);
    l.engine.frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_RewindScrubFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
