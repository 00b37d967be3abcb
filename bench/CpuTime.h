#pragma once
// CPU time of the whole process (every thread: a software rasterizer's workers and the bake's
// threads too) and of the calling thread. On a machine other programs share, the work a frame
// takes is steadier than its wall time. Read from the scheduler's own count (nanoseconds):
// getrusage counts in scheduler ticks here (4 ms), too coarse for one frame.
#include <ctime>

namespace bench_cpu {

inline double clockSeconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double processSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The calling thread's alone: the game's own thread, which also runs the part of a software
// rasterizer's work that is not shared out (vertices, triangle set-up). A frame cannot be shorter.
inline double threadSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace bench_cpu
