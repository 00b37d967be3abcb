#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace tv {

// The engine's one seedable source.
class Random {
 public:
  explicit Random(uint64_t seed = 12345) { setSeed(seed); }
  void setSeed(uint64_t seed) { gen_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }
  float value();                  // 0..1, both ends included
  float range(float a, float b);  // a..b, both ends included
  int range(int a, int b);        // a..b-1; a when b <= a
  // Each component in its own range, drawn x, then y, then z: three draws written as arguments
  // of one call would come in an order the compiler picks.
  Vec3 range(const Vec3& lo, const Vec3& hi);
  // x in xlo..xhi, then z in zlo..zhi, at height y.
  Vec3 rangeXZ(float xlo, float xhi, float y, float zlo, float zhi);
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Vec2 insideUnitCircle();
  Quat rotation();

 private:
  std::mt19937 gen_;
};

namespace noise {
// Two-dimensional Perlin noise, about 0..1.
float perlin(float x, float y);
}  // namespace noise

}  // namespace tv
