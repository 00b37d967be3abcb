#pragma once
// The campaign zones' par times in seconds, by zone number (build index - 12).
#include <array>

#include "engine/core/Component.h"

class Level_Times : public tv::Behaviour {
 public:
  static constexpr int kCount = 36;
  static const std::array<float, kCount> time_floats;
  // The par of zone n, or a negative value when the table has none for it.
  static float parOf(int zone);
};
