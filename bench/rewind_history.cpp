// Recording one physics step for 100 rewind participants: the ring history against a history
// that shifts every entry each step.
#include <benchmark/benchmark.h>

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

void BM_RingHistoryStep(benchmark::State& state) {
  std::vector<RewindHistory<Pose>> hs(kParticipants, RewindHistory<Pose>(kLength, Pose{}));
  float t = 0;
  for (auto _ : state) {
    t += 1.0f;
    for (auto& h : hs) h.record(Pose{{t, 0, t}, {0, t, 0}});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingHistoryStep)->Unit(benchmark::kMicrosecond);

void BM_ShiftingHistoryStep(benchmark::State& state) {
  std::vector<std::vector<Pose>> hs(kParticipants, std::vector<Pose>(kLength));
  float t = 0;
  for (auto _ : state) {
    t += 1.0f;
    for (auto& h : hs) {
      h.back() = Pose{{t, 0, t}, {0, t, 0}};
      for (size_t i = 1; i < h.size(); ++i) h[i - 1] = h[i];
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShiftingHistoryStep)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
