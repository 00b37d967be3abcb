// The engine's own cost of running behaviours: a frame with N behaviours whose hooks do almost
// nothing, so what is measured is the loop, the ordering and the routine scheduler.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Ticker : public tv::Behaviour {
 public:
  int ticks = 0;
  void fixedUpdate() override { ++ticks; }
  void update() override { ++ticks; }
  void lateUpdate() override { ++ticks; }
};

class Sleeper : public tv::Behaviour {
 public:
  tv::Routine nap() {
    for (;;) co_await tv::wait::seconds(0.5f);
  }
  void start() override { startRoutine(nap()); }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  tv::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    tv::GameObject* go = e.createObject("b" + std::to_string(i));
    go->addComponent<Ticker>();
    if (state.range(1)) go->addComponent<Sleeper>();
  }
  e.frame(1.0f / 60.0f);
  for (auto _ : state) e.frame(1.0f / 60.0f);  // one physics step and one frame each
  state.counters["per_behaviour_frame"] =
      benchmark::Counter(static_cast<double>(n) * (state.range(1) ? 2 : 1),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->ArgNames({"behaviours", "routines"})
    ->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
  tv::Engine e;
  for (int i = 0; i < state.range(0); ++i) e.createObject("o")->tag = (i % 10 == 0) ? "Enemy" : "Untagged";
  for (auto _ : state) benchmark::DoNotOptimize(e.findAllWithTag("Enemy"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
