/*
 * Implements the scalar, vector, rotation and colour helpers on top of glm as free functions that
 * hold no state. Angles come in and go out in degrees and turn into radians only at the
 * trigonometric or glm call. The angle differences, pingPong and the hue lookup build on repeat,
 * and rotations made from a caller's vectors pass them through normalizeSafe first, so a near-zero
 * vector yields the identity instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace tv {

// Tolerant per channel, so equality is not transitive: a == b and b == c do not imply a == c.
bool Color::operator==(const Color& o) const {
  return std::fabs(r - o.r) <= kEpsilon && std::fabs(g - o.g) <= kEpsilon && std::fabs(b - o.b) <= kEpsilon &&
         std::fabs(a - o.a) <= kEpsilon;
}

namespace math {

float clamp01(float t) { return t < 0 ? 0.0f : (t > 1 ? 1.0f : t); }
float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works with a > b as well: inverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}
// The floor wraps negatives upward: repeat(-30, 360) is -30 + 360 = 330. A tiny negative t can
// round up to length itself.
float repeat(float t, float length) {
  if (length == 0) return 0;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a sawtooth of twice the length into a triangle: with length 3, t = 4 gives 3 - |4 - 3| =
// 2.
float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: from 350 to 10 at t = 0.5 it is 360, not 0.
float lerpAngle(float a, float b, float t) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return a + d * clamp01(t);
}
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}
// Aims at current + d, not at target, to follow the shorter arc. Before arrival the result may
// leave 0..360: from 350 towards 20 by 15 gives 365.
float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}
float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
float roundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST: ties to even
int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// The tolerance grows with the larger magnitude, about 0.001 at 1000; the fixed floor lets values
// around zero match.
bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-12f);
}
float wrapAngle360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 rounds to 360 itself; this turns it into 0 and keeps the
  // range half-open.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Color lerp(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float m = glm::length(d);
  // The zero test also covers a negative maxDelta at the target, where d / m would divide by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
Vec3 normalizeSafe(const Vec3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec3(0);
}
Vec2 normalizeSafe(const Vec2& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec2(0);
}
float magnitude(const Vec3& v) { return glm::length(v); }
float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
// Left-handed: with +x right and +y up, x cross y is +z forward. glm's formula gives the same
// components; only the handedness of the picture changes.
Vec3 cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
float angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  float d = clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * kRad2Deg;
}
// The sign says which side of the axis the cross product falls on: forward to right about up is
// +90. Parallel or opposite vectors count as positive.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}
// Dividing by the squared length lets the normal have any length.
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}
Vec3 clampMagnitude(const Vec3& v, float maxLength) {
  float m = glm::length(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}
bool approxEqual(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) <= kEpsilon && std::fabs(a.y - b.y) <= kEpsilon && std::fabs(a.z - b.z) <= kEpsilon;
}
bool approxEqual(const Vec2& a, const Vec2& b) {
  return std::fabs(a.x - b.x) <= kEpsilon && std::fabs(a.y - b.y) <= kEpsilon;
}

Quat angleAxis(float deg, const Vec3& axis) {
  Vec3 n = normalizeSafe(axis);
  if (n == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(deg * kDeg2Rad, n);
}
Quat euler(float x, float y, float z) {
  // The axes are unit already, so they go in as they are (normalising one changes no bit of it).
  return glm::angleAxis(y * kDeg2Rad, Vec3(0, 1, 0)) * glm::angleAxis(x * kDeg2Rad, Vec3(1, 0, 0)) *
         glm::angleAxis(z * kDeg2Rad, Vec3(0, 0, 1));
}
Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }
// Reads the angles from the matrix of y * x * z, where m12 is -sin(x). asin keeps x within 90
// degrees of level, so euler(120, 0, 0) comes back as about (60, 180, 180).
Vec3 eulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  float sx = clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    float m00 = m[0][0], m20 = m[0][2];
    // With z fixed at 0, m00 is cos(y) and m20 is -sin(y). For x = 90, y = 30, z = 10 this gives y
    // = 20.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {wrapAngle360(x * kRad2Deg), wrapAngle360(y * kRad2Deg), wrapAngle360(z * kRad2Deg)};
}
Quat lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = normalizeSafe(forward);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(up, f);
  // An up parallel to forward leaves no right vector, so another axis stands in; the next line
  // serves the case where forward lies along x too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}
Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }
float angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // Rotations less than about 0.16 degrees apart count as equal, so rotateTowards then returns its
  // target.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  float a = angle(from, to);
  if (a == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDeg / a));
}
Quat fromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 f = normalizeSafe(from), t = normalizeSafe(to);
  if (f == Vec3(0) || t == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::rotation(f, t);
}

Color hsvToRgb(float h, float s, float v, float a) {
  h = repeat(h, 1.0f) * 6.0f;
  // The remainder matters when repeat returns exactly 1: sector 6 becomes 0, red again.
  int i = static_cast<int>(std::floor(h)) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}
void rgbToHsv(const Color& c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  // Each branch measures from the sector of the largest channel: pure blue gives 4 / 6, about
  // 0.667. Adding 6 keeps reds that lean to blue from going negative.
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2.0f;
  else
    h = (c.r - c.g) / d + 4.0f;
  h /= 6.0f;
}

}  // namespace math
}  // namespace tv
