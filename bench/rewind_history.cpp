// Recording one physics step for 100 rewind participants: the ring history against a history
// that shifts every entry each step, apart and in turn in one run (the ratio of the two).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Math.h"

namespace {
constexpr int kLength = 509;
constexpr int kParticipants = 100;

struct Pose {
  tv::Vec3 position;
  tv::Vec3 euler;
};

using Ring = std::vector<RewindHistory<Pose>>;
using Shifting = std::vector<std::vector<Pose>>;

void ringStep(Ring& hs, float t) {
  for (auto& h : hs) h.record(Pose{{t, 0, t}, {0, t, 0}});
  benchmark::ClobberMemory();
}

void shiftingStep(Shifting& hs, float t) {
  for (auto& h : hs) {
    h.back() = Pose{{t, 0, t}, {0, t, 0}};
    for (size_t i = 1; i < h.size(); ++i) h[i - 1] = h[i];
  }
  benchmark::ClobberMemory();
}

void BM_RingHistoryStep(benchmark::State& state) {
  Ring hs(kParticipants, RewindHistory<Pose>(kLength, Pose{}));
  float t = 0;
  for (auto _ : state) ringStep(hs, t += 1.0f);
}
BENCHMARK(BM_RingHistoryStep)->Unit(benchmark::kMicrosecond);

void BM_ShiftingHistoryStep(benchmark::State& state) {
  Shifting hs(kParticipants, std::vector<Pose>(kLength));
  float t = 0;
  for (auto _ : state) shiftingStep(hs, t += 1.0f);
}
BENCHMARK(BM_ShiftingHistoryStep)->Unit(benchmark::kMicrosecond);

// Both in turn, so a busy machine slows both alike: 32 ring steps (one is too short to time
// alone) against one shifting step, each iteration.
void BM_RingAgainstShifting(benchmark::State& state) {
  Ring ring(kParticipants, RewindHistory<Pose>(kLength, Pose{}));
  Shifting shifting(kParticipants, std::vector<Pose>(kLength));
  constexpr int kRingSteps = 32;
  using clock = std::chrono::steady_clock;
  double ringSeconds = 0, shiftingSeconds = 0;
  float t = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    for (int i = 0; i < kRingSteps; ++i) ringStep(ring, t + static_cast<float>(i));
    const auto t1 = clock::now();
    shiftingStep(shifting, t);
    const auto t2 = clock::now();
    t += kRingSteps;
    ringSeconds += std::chrono::duration<double>(t1 - t0).count() / kRingSteps;
    shiftingSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ring_step_us"] = ringSeconds * 1e6 / n;
  state.counters["shifting_step_us"] = shiftingSeconds * 1e6 / n;
  state.counters["ratio_shifting_to_ring"] = ringSeconds > 0 ? shiftingSeconds / ringSeconds : 0;
}
BENCHMARK(BM_RingAgainstShifting)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
