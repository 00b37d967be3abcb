#pragma once
// The CPU time of the whole process (every thread: a software rasterizer's workers too). On a
// machine other programs share, the work a frame takes is steadier than its wall time.
#include <sys/resource.h>

namespace bench_cpu {

inline double seconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

inline double processSeconds() { return seconds(RUSAGE_SELF); }

// The calling thread's alone: the game's own thread, which also runs the part of a software
// rasterizer's work that is not shared out (vertices, triangle set-up). A frame cannot be shorter.
inline double threadSeconds() { return seconds(RUSAGE_THREAD); }

}  // namespace bench_cpu
