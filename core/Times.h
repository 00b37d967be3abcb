#pragma once
// The older single levels' par times (on the object tagged "Times"): entry i belongs to level i + 1.
#include <array>

#include "engine/core/Component.h"

class Times : public tv::Behaviour {
 public:
  static constexpr int kCount = 40;
  static const std::array<float, kCount>& returnTimes();
  // The par of level `level`, or a negative value when the table has none for it.
  static float parOf(int level);
};
