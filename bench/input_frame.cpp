// What sampling input costs a frame: a busy script (keys, two touches, a stick) every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace tv;

static void BM_SampleBusyFrame(benchmark::State& state) {
  Engine engine;
  Input* input = Input::install(engine);
  uint64_t frame = 1;
  input->script().touch(frame, 0, TouchPhase::Began, 100, 100);
  input->script().touch(frame, 1, TouchPhase::Began, 900, 100);
  for (auto _ : state) {
    ++frame;
    auto& s = input->script();
    s.key(frame, "left", frame % 2 == 0);
    s.touch(frame, 0, TouchPhase::Moved, 100 + static_cast<float>(frame % 50), 100);
    s.touch(frame, 1, TouchPhase::Moved, 900, 100 + static_cast<float>(frame % 50));
    s.axis(frame, "Horizontal", (frame % 3) - 1.0f);
    engine.frame(1.0f / 60.0f);  // an empty world: the frame is the sampling
    benchmark::DoNotOptimize(input->getAxis("Horizontal") + input->touch(1).position.y);
  }
}
BENCHMARK(BM_SampleBusyFrame);

BENCHMARK_MAIN();
