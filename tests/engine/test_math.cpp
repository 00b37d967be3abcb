/*
 * Pins down the edge rules of the engine's number helpers: interpolation, rounding, rotation and
 * colour conversion, random draws and number text. The tests share no state and compare results
 * with fixed values or bounds, or send a value through a conversion and back. Call order matters
 * in the random test, where two generators must stay in step.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace tv;

TEST(Math, LerpsClampAndAnglesTakeTheShortArc) {
  EXPECT_FLOAT_EQ(math::lerp(0.f, 10.f, 1.5f), 10.f);
  EXPECT_FLOAT_EQ(math::lerp(0.f, 10.f, -1.f), 0.f);
  // The result is not wrapped: the short way from 350 to 10 is +20, and half of it gives 360, not
  // 0. The next line goes -20 from 10 and lands on 0.
  EXPECT_FLOAT_EQ(math::lerpAngle(350.f, 10.f, 0.5f), 360.f);
  EXPECT_FLOAT_EQ(math::lerpAngle(10.f, 350.f, 0.5f), 0.f);
  EXPECT_TRUE(math::approxEqual(math::normalizeSafe(Vec3(1e-7f, 0, 0)), Vec3(0)));
  EXPECT_FLOAT_EQ(math::moveTowards(0.f, 1.f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(math::moveTowards(0.9f, 1.f, 0.25f), 1.f);
}

TEST(Math, RoundsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.6f, 3}})
    EXPECT_EQ(math::roundToInt(c.in), c.out) << c.in;
}

TEST(Math, EulerConventionsFollowTheWorld) {
  // Forward of yaw y is (sin y, 0, cos y); a positive pitch tips forward downward.
  Vec3 f = math::euler(0, 90, 0) * Vec3(0, 0, 1);
  EXPECT_TRUE(math::approxEqual(f, Vec3(1, 0, 0)));
  Vec3 d = math::euler(90, 0, 0) * Vec3(0, 0, 1);
  EXPECT_NEAR(d.y, -1.f, 1e-5f);
  // Read-back lies in [0, 360) and round-trips away from gimbal lock.
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 270, 5), Vec3(45, 180, 300)}) {
    Vec3 back = math::eulerAngles(math::euler(e));
    Quat a = math::euler(e), b = math::euler(back);
    // Rotations are compared, not the angles, since different triples can describe the same
    // rotation.
    EXPECT_LT(math::angle(a, b), 0.01f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
}

TEST(Math, HsvRoundTrip) {
  Color c = math::hsvToRgb(0.6f, 0.5f, 0.8f);
  float h, s, v;
  math::rgbToHsv(c, h, s, v);
  EXPECT_NEAR(h, 0.6f, 1e-4f);
  EXPECT_NEAR(s, 0.5f, 1e-4f);
  EXPECT_NEAR(v, 0.8f, 1e-4f);
  EXPECT_EQ(math::hsvToRgb(0, 1, 1), Color::red());
}

TEST(Random, RangesFollowTheirRulesAndSeedsRepeat) {
  Random a(7), b(7);
  bool sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int n = a.range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
    float f = a.range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
    // b makes the same draws as a and drops them, so both states still match at the wide draw
    // after the loop.
    b.range(0, 3);
    b.range(1.0f, 2.0f);
    if (n == 2) sawTop = true;
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
  EXPECT_EQ(a.range(5, 5), 5);
  for (float x = 0; x < 10; x += 0.37f) {
    float n = noise::perlin(x, x * 0.5f);
    EXPECT_GE(n, 0.f);
    EXPECT_LE(n, 1.f);
  }
}

TEST(Format, NumbersAndTimesIgnoreTheLocale) {
  EXPECT_EQ(format::number(1234.5), "1,234.50");
  EXPECT_EQ(format::number(1234567.891, 2), "1,234,567.89");
  EXPECT_EQ(format::number(-1234.5, 0), "-1,234");
  EXPECT_EQ(format::number(12.0), "12.00");
  // 0.25 is exact in binary, so this is a true half and goes to the even digit; below, a negative
  // that rounds to zero loses its sign.
  EXPECT_EQ(format::fixed(0.25, 1), "0.2");
  EXPECT_EQ(format::fixed(-0.001, 2), "0.00");
  EXPECT_EQ(format::padded(3.14159, 2, 2), "03.14");
  EXPECT_EQ(format::padded(123.4, 2, 2), "123.40");
  EXPECT_EQ(format::minSecHundredths(65.3f), "1:05:30");
  EXPECT_EQ(format::minSecHundredths(0), "0:00:00");
  int v = -1;
  EXPECT_FALSE(format::parseInt("12a", v));
  EXPECT_TRUE(format::parseInt(" 42 ", v));
  EXPECT_EQ(v, 42);
}
