#include "core/Level_Times.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Level_Times) {}

// Every fourth zone is a short passage without a par of its own (0): any time over it counts.
const std::array<float, Level_Times::kCount> Level_Times::time_floats = {
    90, 90, 90, 90, 0,  90, 90, 90,  0,   90,  90, 90, 0,  90, 90, 90, 0,  90,
    90, 90, 0,  90, 90, 90, 0,  120, 120, 120, 10, 10, 10, 10, 10, 10, 10, 10};

float Level_Times::parOf(int zone) {
  if (zone < 0 || zone >= kCount) return -1;
  return time_floats[zone];
}
