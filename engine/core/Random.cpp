/*
 * Turns one generator's output into floats, ranges, points and rotations, and adds Perlin noise,
 * which uses no draw. Float samplers go through value(), while the integer range asks the
 * generator directly. Results for a seed therefore depend on the order and number of earlier
 * calls.
 */
#include "engine/core/Random.h"

#include <stb/stb_perlin.h>

namespace tv {

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  uint32_t bits = gen_() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

Vec3 Random::range(const Vec3& lo, const Vec3& hi) {
  const float x = range(lo.x, hi.x);
  const float y = range(lo.y, hi.y);
  const float z = range(lo.z, hi.z);
  return Vec3(x, y, z);
}

Vec3 Random::rangeXZ(float xlo, float xhi, float y, float zlo, float zhi) {
  const float x = range(xlo, xhi);
  const float z = range(zlo, zhi);
  return Vec3(x, y, z);
}

int Random::range(int a, int b) {
  // An empty range returns without a draw, leaving the sequence where it was.
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

// Redraws points of the cube that miss the ball, which keeps the density even but makes the number
// of draws vary.
Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    float m = glm::length(p);
    // Skips points too near the centre to normalise accurately.
    if (m > 1e-3f) return p / m;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quat Random::rotation() { return math::euler(range(0.0f, 360.0f), range(0.0f, 360.0f), range(0.0f, 360.0f)); }

namespace noise {
float perlin(float x, float y) {
  // stb gives about -1..1 (0 on the lattice); the game expects about 0..1.
  float n = stb_perlin_noise3(x, y, 0.5f, 0, 0, 0);
  return math::clamp01(n * 0.5f + 0.5f);
}
}  // namespace noise

}  // namespace tv
