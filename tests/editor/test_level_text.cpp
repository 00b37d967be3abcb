// The custom-level text: its exact bytes, round trips, and what the reader keeps of damaged text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "editor/LevelText.h"

namespace {

using V = tv::Vec3;

// Fills every list, with an odd third drone point and a facing that needs all seven digits.
LevelLayout sample() {
  LevelLayout l;
  l.obstacles = {V(-12, 0.8f, 4), V(12, 0.8f, -12)};
  l.terminals = {V(4, 0.8f, 0)};
  l.robots = {V(-2, 0.8f, 6), V(6, 0.8f, 6)};
  l.drones = {V(-8, 0.8f, -8), V(8, 0.8f, -8), V(0, 0.8f, 10)};
  l.turrets = {V(2, 0.8f, 2), V(-4, 0.8f, -4)};
  l.angles = {90, -33.21987f};
  return l;
}

TEST(LevelText, GoldenBytes) {
  // Five "!" lines part six pieces: obstacles come first, terminals second, turrets fifth and
  // facings last. An empty list still keeps its separator, since a piece is known only by its
  // place.
  EXPECT_EQ(LevelText::Write(LevelLayout()), "!\n!\n!\n!\n!\n");
  LevelLayout l;
  l.obstacles = {V(-12, 0.8f, 4)};
  l.turrets = {V(2, 0.8f, 2)};
  l.angles = {90};
  // Positions carry one decimal even when whole, while a facing is written as short as it can be.
  EXPECT_EQ(LevelText::Write(l), "(-12.0, 0.8, 4.0)\n!\n!\n!\n!\n(2.0, 0.8, 2.0)\n!\n90\n");
  // Facings: up to 7 significant digits, no trailing zeros, "." whatever the locale.
  EXPECT_EQ(LevelText::Number(-45), "-45");
  EXPECT_EQ(LevelText::Number(33.25f), "33.25");
  EXPECT_EQ(LevelText::Number(1.0f / 3), "0.3333333");
  // Rounding to zero keeps the sign.
  EXPECT_EQ(LevelText::Coordinate(-0.04f), "-0.0");
}

TEST(LevelText, RoundTripsKeepListsOrderAndBytes) {
  const LevelLayout l = sample();
  const std::string text = LevelText::Write(l);
  LevelLayout back;
  const LevelText::Report r = LevelText::Parse(text, back);
  EXPECT_TRUE(r.Clean()) << r.Summary();
  // Positions come back as the very floats the grid stores; facings to 7 digits.
  EXPECT_TRUE(back.obstacles == l.obstacles && back.terminals == l.terminals && back.robots == l.robots &&
              back.drones == l.drones && back.turrets == l.turrets);
  ASSERT_EQ(back.angles.size(), 2u);
  EXPECT_EQ(back.angles[0], 90.0f);
  // Seven digits do not always lead back to the same float, hence the tolerance; the text written
  // from it must still be identical.
  EXPECT_NEAR(back.angles[1], -33.21987f, 1e-5f);
  EXPECT_EQ(LevelText::Write(back), text);
  // An empty level reads back empty.
  LevelLayout empty;
  LevelText::Parse(LevelText::Write(LevelLayout()), empty);
  EXPECT_TRUE(empty.Empty());
}

TEST(LevelText, ReaderKeepsWhatItCan) {
  struct Case {
    const char* name;
    std::string text;
    size_t obstacles, terminals, robots, drones, turrets;
    std::vector<float> angles;
    int droppedEntries;
  };
  const std::string pos = "(2.0, 0.8, 2.0)\n";
  // Text without any separator yields nothing, even if it holds a good position, but the last
  // piece needs no "!" after it. A bracketed line that fails counts as dropped: a missing space
  // after a comma, nan, 1e39 (beyond a float's range) or trailing letters. Other stray lines are
  // passed over uncounted. Facings are then fitted to the turrets: three turrets with 90 and 180
  // get a 0 added, and extra ones are cut.
  const std::vector<Case> cases = {
      {"no separator", pos, 0, 0, 0, 0, 0, {}, 0},
      {"empty", "", 0, 0, 0, 0, 0, {}, 0},
      {"two pieces", pos + "!\n" + pos, 1, 1, 0, 0, 0, {}, 0},
      {"five pieces: turrets without facings get 0", "!\n!\n!\n!\n" + pos, 0, 0, 0, 0, 1, {0}, 0},
      {"six pieces", "!\n!\n!\n!\n" + pos + "!\n45\n", 0, 0, 0, 0, 1, {45}, 0},
      {"seven pieces: the seventh is ignored", "!\n!\n!\n!\n" + pos + "!\n45\n!\n" + pos, 0, 0, 0, 0, 1, {45}, 0},
      {"no spaces after the commas", "(1.0,0.8,2.0)\n" + pos + "!\n!\n!\n!\n!\n", 1, 0, 0, 0, 0, {}, 1},
      {"nan and overflow are skipped",
       "(nan, 0.8, 2.0)\n(1e39, 0.8, 2.0)\n" + pos + "!\n!\n!\n!\n!\n",
       1,
       0,
       0,
       0,
       0,
       {},
       2},
      {"exponents and minus zero read", "(-0, 8e-1, 2e0)\n!\n!\n!\n!\n!\n", 1, 0, 0, 0, 0, {}, 0},
      {"stray words and blank lines", "hello\n\n" + pos + "\n!\n!\n!\n!\n!\n", 1, 0, 0, 0, 0, {}, 0},
      {"a number that is not whole", "(2.0x, 0.8, 2.0)\n!\n!\n!\n!\n!\n", 0, 0, 0, 0, 0, {}, 1},
      {"facings: words and blank lines skipped",
       "!\n!\n!\n!\n" + pos + pos + pos + "!\n90\nabc\n\n180\n",
       0,
       0,
       0,
       0,
       3,
       {90, 180, 0},
       0},
      {"more facings than turrets are cut", "!\n!\n!\n!\n" + pos + "!\n90\n180\n", 0, 0, 0, 0, 1, {90}, 0},
  };
  for (const Case& c : cases) {
    LevelLayout l;
    const LevelText::Report r = LevelText::Parse(c.text, l);
    EXPECT_EQ(l.obstacles.size(), c.obstacles) << c.name;
    EXPECT_EQ(l.terminals.size(), c.terminals) << c.name;
    EXPECT_EQ(l.robots.size(), c.robots) << c.name;
    EXPECT_EQ(l.drones.size(), c.drones) << c.name;
    EXPECT_EQ(l.turrets.size(), c.turrets) << c.name;
    EXPECT_EQ(l.angles, c.angles) << c.name;
    EXPECT_EQ(r.droppedEntries, c.droppedEntries) << c.name;
  }
  LevelLayout z;
  LevelText::Parse("(-0, 8e-1, 2e0)\n!\n!\n!\n!\n!\n", z);
  ASSERT_EQ(z.obstacles.size(), 1u);
  EXPECT_TRUE(LevelLayout::Same(z.obstacles[0], V(0, 0.8f, 2)));
}

TEST(LevelText, ListsStopAtTheCellCount) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "(2.0, 0.8, 2.0)\n";
  // Four separators go from the first piece straight to the fifth, so obstacles, turrets and
  // facings are the three lists that overflow.
  text += "!\n!\n!\n!\n";
  for (int i = 0; i < 200; ++i) text += "(4.0, 0.8, 4.0)\n";
  text += "!\n";
  for (int i = 0; i < 200; ++i) text += "90\n";
  LevelLayout l;
  const LevelText::Report r = LevelText::Parse(text, l);
  // Repeated positions are not merged; only the cap of 169 cuts the 200 entries.
  EXPECT_EQ(l.obstacles.size(), LevelLayout::kMaxEntries);
  EXPECT_EQ(l.turrets.size(), LevelLayout::kMaxEntries);
  EXPECT_EQ(l.angles.size(), LevelLayout::kMaxEntries);
  // 31 entries too many in each of three lists: 93.
  EXPECT_EQ(r.overCap, 3 * (200 - 169));
  EXPECT_FALSE(r.Summary().empty());
}

}  // namespace

namespace {

// The quick one-decimal writer against the standard one, on ties, signs, sizes and random floats.
TEST(LevelText, CoordinatesMatchTheStandardFormatter) {
  auto standard = [](float v) {
    char buf[64];
    // The longest float here has a sign, 39 digits, a point and one decimal, 42 characters, so the
    // buffer cannot run out.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
  };
  // 0.25 is an exact tie in binary while 0.35 only looks like one, so the two check that the
  // stored value is rounded and not its decimal spelling.
  std::vector<float> values = {0.0f, -0.0f, 0.25f, 0.35f, -0.04f, -0.05f, 0.05f,  0.15f,      2.5f,       -12.0f,
                               0.8f, 1e14f, 1e15f, 1e20f, -3e38f, 1e-30f, 99.95f, 123456.75f, 16777215.0f};
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so each run tests the same sequence.
    x = x * 1664525u + 1013904223u;
    float f;
    // The bits are taken as a float, which reaches every size from tiny to huge; infinities and
    // NaN are left out.
    std::memcpy(&f, &x, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
    // Also a value in hundredths between -19999.99 and 19999.99, the range where the second
    // decimal decides the rounding.
    values.push_back(static_cast<float>(static_cast<int32_t>(x) % 2000000) / 100.0f);
  }
  for (float v : values) ASSERT_EQ(LevelText::Coordinate(v), standard(v)) << v;
}

}  // namespace
