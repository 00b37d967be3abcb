#pragma once
// The CPU time of the whole process (every thread: a software rasterizer's workers too). On a
// machine other programs share, the work a frame takes is steadier than its wall time.
#include <sys/resource.h>

namespace bench_cpu {

inline double processSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace bench_cpu
