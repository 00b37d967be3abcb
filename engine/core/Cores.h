#pragma once
// The cores this process may run on (its CPU affinity), not the machine's: under `taskset` or in
// a container of 4 cores, work shared out over every core of the machine only takes turns.
#include <sched.h>

#include <algorithm>
#include <thread>

namespace tv {

inline unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0)
    if (const int n = CPU_COUNT(&set); n > 0) return static_cast<unsigned>(n);
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tv
