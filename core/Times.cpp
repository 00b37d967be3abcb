/*
 * Holds the fixed par table and its lookup by level number, counted from 1.
 */
#include "core/Times.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Times) {}

const std::array<float, Times::kCount>& Times::returnTimes() {
  static const std::array<float, kCount> times_static = {
      100,     74.28f,  67.34f,  98.52f,  111.82f, 104.64f, 120.32f, 132.72f, 113.62f, 131.21f,  //
      147.92f, 116.28f, 117.91f, 123.85f, 103.81f, 168.14f, 120,     110,     90,      80,       //
      60,      50,      30,      50,      60,      80,      20,      30,      60,      80,       //
      60,      50,      40,      30,      80,      95,      88,      65,      63,      44};
  return times_static;
}

float Times::parOf(int level) {
  // Level 1 reads entry 0 (100) and level 40 reads entry 39 (44); 0 and 41 fall outside and give
  // -1.
  if (level < 1 || level > kCount) return -1;
  return returnTimes()[level - 1];
}
