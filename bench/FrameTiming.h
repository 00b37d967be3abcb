#pragma once
// For benchmark programs that count what their measured frames allocate: include this in exactly
// one source of the program. A replaced operator new counts every allocation; `FrameTiming`
// times a frame, keeps its worst, and counts what it allocated (the benchmark's own bookkeeping
// runs outside).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"

namespace bench_alloc {
inline std::atomic<long long> gAllocations{0};
inline bool gMeasuring = false;  // inside a measured frame (a debugger can break on new with it)
inline long long allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_alloc

// Called for each allocation inside a measured frame: `break tvMeasuredAlloc` in a debugger
// shows who allocates, at full speed (a condition on every new is far slower).
extern "C" __attribute__((noinline)) inline void tvMeasuredAlloc() { asm volatile(""); }
void* operator new(std::size_t n) {
  bench_alloc::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (bench_alloc::gMeasuring) tvMeasuredAlloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  bench_alloc::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too (a stable sort's buffer comes from one), so every form of new and delete
// pairs malloc with free, under a sanitizer's own allocator as well.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  bench_alloc::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  bench_alloc::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench_alloc {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct FrameTiming {
  double seconds = 0, worst = 0;
  long long allocs = 0;
  int64_t frames = 0;
  // Runs f as one measured frame.
  template <class F>
  void measure(F&& f) {
    const long long a0 = allocations();
    const auto t0 = std::chrono::steady_clock::now();
    gMeasuring = true;
    f();
    gMeasuring = false;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += s;
    worst = std::max(worst, s);
    allocs += allocations() - a0;
    ++frames;
  }
  double ms() const { return frames ? seconds * 1000 / static_cast<double>(frames) : 0; }
  double allocsPerFrame() const { return frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0; }
  void report(benchmark::State& state, bool withAllocations = true) const {
    state.counters["frame_ms"] = ms();
    state.counters["worst_ms"] = worst * 1000;
    state.counters["share_of_60Hz_frame_pct"] = 100 * ms() / kFrameBudgetMs;
    if (withAllocations) state.counters["allocs_per_frame"] = allocsPerFrame();
  }
};

// Frames of two worlds alternated, so both run on the same machine at the same moment: what the
// second costs over the first is their difference.
struct PairedTiming {
  double without = 0, with = 0;
  int64_t frames = 0;
  template <class A, class B>
  void measure(A&& frameWithout, B&& frameWith) {
    const auto t0 = std::chrono::steady_clock::now();
    frameWithout();
    const auto t1 = std::chrono::steady_clock::now();
    frameWith();
    const auto t2 = std::chrono::steady_clock::now();
    without += std::chrono::duration<double>(t1 - t0).count();
    with += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  double withoutMs() const { return frames ? without * 1000 / static_cast<double>(frames) : 0; }
  double withMs() const { return frames ? with * 1000 / static_cast<double>(frames) : 0; }
  double differenceMs() const { return withMs() - withoutMs(); }
};

// A component added by its registered name, as a scene adds it (so copies of the object carry it).
template <class T>
T* add(tv::GameObject* go, const char* type) {
  return dynamic_cast<T*>(go->addComponent(type));
}

}  // namespace bench_alloc
