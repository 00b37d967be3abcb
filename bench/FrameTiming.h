#pragma once
// Frame timing for the benchmark programs: a replaced operator new counts every allocation, and
// Timing measures frames with it, reporting the milliseconds, the share of the 16.7 ms a 60 Hz
// display allows, the worst frame and the allocations per frame. Include it in exactly one file
// of a benchmark program (it defines the replacement operators).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"

namespace benchtiming {
inline std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
  benchtiming::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  benchtiming::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace benchtiming {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Timing {
  double seconds = 0, worst = 0;
  long long allocations = 0;
  int64_t frames = 0;
  // Runs f as one measured frame.
  template <class F>
  void measure(F&& f) {
    const long long a0 = benchtiming::allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += s;
    worst = std::max(worst, s);
    allocations += benchtiming::allocations.load() - a0;
    ++frames;
  }
  void report(benchmark::State& state, bool withAllocations = true) const {
    const double ms = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
    state.counters["frame_ms"] = ms;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["share_of_60Hz_frame_pct"] = 100 * ms / kFrameBudgetMs;
    if (withAllocations)
      state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  }
};

// A component added by its registered name, as a scene adds it (so copies of the object carry it).
template <class T>
T* add(tv::GameObject* go, const char* type) {
  return dynamic_cast<T*>(go->addComponent(type));
}

}  // namespace benchtiming
