#pragma once
// CPU time of the whole process (every thread: a software rasterizer's workers and the bake's
// threads too) and of the calling thread. On a machine other programs share, the work a frame
// takes is steadier than its wall time. Read from the scheduler's own count (nanoseconds):
// getrusage counts in scheduler ticks here (4 ms), too coarse for one frame.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

// The time the machine's host ran others on the cores this process may use (Linux's "steal",
// seconds summed over those cores), or a negative figure where it is not told. A window is
// quiet only if the host left the cores to it: a busy host slows every figure at once.
inline double stolenSeconds() {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof(mine), &mine) != 0) return -1;
  FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return -1;
  char line[512];
  unsigned long long ticks = 0;
  bool any = false;
  while (std::fgets(line, sizeof(line), f)) {
    int cpu = -1;
    unsigned long long v[8] = {};
    // cpuN user nice system idle iowait irq softirq steal
    if (std::strncmp(line, "cpu", 3) != 0 || line[3] < '0' || line[3] > '9') continue;
    if (std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7]) != 9)
      continue;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &mine)) continue;
    ticks += v[7];
    any = true;
  }
  std::fclose(f);
  const long hz = sysconf(_SC_CLK_TCK);
  return any && hz > 0 ? static_cast<double>(ticks) / static_cast<double>(hz) : -1;
}

}  // namespace bench_cpu
