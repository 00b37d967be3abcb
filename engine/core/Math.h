/*
 * Gives glm's vector, quaternion and matrix types short names and adds a colour, a ray and
 * stateless helpers that work on them. Interpolation factors are clamped to 0..1 unless the
 * function's name says unclamped. Inputs without a usable direction yield a zero vector, a zero
 * angle or the identity rather than a division by zero.
 */
#pragma once
// Vector maths on glm, with the world's conventions: Y up, left-handed, Euler degrees applied
// about z, then x, then y.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An absolute tolerance that does not scale: near 1000 neighbouring floats are already about 6e-5
// apart, so only identical values match. Use math::approximately for large magnitudes.
constexpr float kEpsilon = 1e-5f;
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Channels are not clamped, and the operators treat alpha like the others: white() + black() has
// alpha 2.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color& o) const;
  bool operator!=(const Color& o) const { return !(*this == o); }
  Vec4 vec4() const { return {r, g, b, a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  // d is a distance only while direction has unit length; nothing here normalises it.
  Vec3 at(float d) const { return origin + direction * d; }
};

namespace math {

float clamp01(float t);
float clamp(float v, float lo, float hi);
float lerp(float a, float b, float t);  // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
// Clamped to 0..1, and 0 when a == b.
float inverseLerp(float a, float b, float v);
float lerpAngle(float a, float b, float t);     // shorter arc, degrees
float deltaAngle(float current, float target);  // in (-180, 180]
// Wraps t into 0..length, negatives included; 0 when length is 0.
float repeat(float t, float length);
float pingPong(float t, float length);
// Lands exactly on target once it is within maxDelta, so it does not overshoot; a negative
// maxDelta moves away.
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
float smoothStep(float from, float to, float t);
float roundHalfEven(float v);
int roundToInt(float v);  // halves to even
int floorToInt(float v);
int ceilToInt(float v);
float sign(float v);  // 1 for zero and positive
// Relative tolerance, unlike approxEqual.
bool approximately(float a, float b);
float wrapAngle360(float deg);  // into [0, 360)

Vec2 lerp(const Vec2& a, const Vec2& b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 normalizeSafe(const Vec3& v);  // zero (or tiny) vectors give zero
Vec2 normalizeSafe(const Vec2& v);
float magnitude(const Vec3& v);
float sqrMagnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
float angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
// Positive when cross(from, to) points to the same side as axis.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// The normal need not be unit length; a near-zero one returns v unchanged.
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 clampMagnitude(const Vec3& v, float maxLength);
bool approxEqual(const Vec3& a, const Vec3& b);  // within kEpsilon per component
bool approxEqual(const Vec2& a, const Vec2& b);

// Rotations.
Quat euler(float xDeg, float yDeg, float zDeg);  // z, then x, then y
Quat euler(const Vec3& deg);
// Gives the same rotation, not necessarily the triple that was passed to euler().
Vec3 eulerAngles(const Quat& q);  // each in [0, 360)
Quat angleAxis(float deg, const Vec3& axis);
// Turns +z onto forward; up only settles the roll, and neither has to be unit length.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat slerp(const Quat& a, const Quat& b, float t);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);
float angle(const Quat& a, const Quat& b);
Quat fromToRotation(const Vec3& from, const Vec3& to);

// Colours.
Color hsvToRgb(float h, float s, float v, float a = 1.0f);  // h, s, v in 0..1
// Writes all three outputs; greys have no hue and get h = 0. Alpha is not carried over.
void rgbToHsv(const Color& c, float& h, float& s, float& v);

}  // namespace math

inline constexpr Vec3 kVec3Zero{0, 0, 0};
inline constexpr Vec3 kVec3One{1, 1, 1};
inline constexpr Vec3 kVec3Up{0, 1, 0};
inline constexpr Vec3 kVec3Forward{0, 0, 1};
inline constexpr Vec3 kVec3Right{1, 0, 0};

}  // namespace tv
