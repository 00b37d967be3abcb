// The endless generator over many seeds: what every layout must keep (zones empty, terminals
// apart and reachable from their entry side, columns not walled, turrets placed safely) and
// the counts the run counter allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "editor/LevelGenerator.h"

namespace {
using V = tv::Vec3;
using Kind = LevelLayout::Kind;

// Neighbours on the 2-unit grid, diagonals and the cell itself included, with y ignored: (0, 0)
// and (2, -2) are adjacent, (0, 0) and (4, 0) are not.
bool adjacent(const V& a, const V& b) { return std::abs(a.x - b.x) <= 2.0f && std::abs(a.z - b.z) <= 2.0f; }
// Two end columns on each side, x 10 and 12 with either sign, times the rows z -2, 0 and 2: 12
// cells that must stay empty.
bool inZone(const V& p) { return (p.x <= -10 || p.x >= 10) && std::abs(p.z) <= 2; }

struct Range {
  int lo, hi;
};
// Both ends of a Range are allowed values. Only the upper end is asserted for turrets.
struct CountCase {
  int b;
  Range terminals, robots, drones, turrets;
};

TEST(LevelGenerator, LayoutsKeepTheirPromisesOverManySeeds) {
  const CountCase cases[] = {
      {0, {2, 2}, {3, 3}, {0, 0}, {0, 0}},
      {3, {2, 3}, {3, 4}, {0, 0}, {0, 1}},
      {6, {2, 4}, {3, 4}, {0, 0}, {0, 1}},
      {12, {2, 4}, {3, 4}, {0, 2}, {0, 2}},
  };
  for (const CountCase& cc : cases) {
    // A bound checked per seed cannot show that the maximum is ever reached, so the sizes seen
    // over all the seeds are collected and examined after the loop.
    std::set<int> turretsSeen, dronesSeen;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      SCOPED_TRACE("b " + std::to_string(cc.b) + " seed " + std::to_string(seed));
      // A fresh generator for each seed, so the pair printed by the trace is enough to replay one
      // failing layout alone.
      tv::Random rng(seed);
      LevelLayout l;
      const LevelGenerator::Report r = LevelGenerator::Generate(cc.b, rng, l);
      const auto& c = r.counts;
      ASSERT_GE(c.terminals, cc.terminals.lo);
      ASSERT_LE(c.terminals, cc.terminals.hi);
      ASSERT_GE(c.robots, cc.robots.lo);
      ASSERT_LE(c.robots, cc.robots.hi);
      ASSERT_GE(c.drones, cc.drones.lo);
      ASSERT_LE(c.drones, cc.drones.hi);
      // Drone points are stored as consecutive pairs, so an odd count would leave one without a
      // partner.
      ASSERT_EQ(c.drones % 2, 0);
      ASSERT_LE(c.turrets, cc.turrets.hi);
      // Terminals and turrets may fall short of the drawn count; robots and drones must match it
      // exactly.
      ASSERT_LE(l.terminals.size(), static_cast<size_t>(c.terminals));
      ASSERT_EQ(l.robots.size(), static_cast<size_t>(c.robots));
      ASSERT_EQ(l.drones.size(), static_cast<size_t>(c.drones));
      ASSERT_LE(l.turrets.size(), static_cast<size_t>(c.turrets));
      ASSERT_EQ(l.angles.size(), l.turrets.size());
      turretsSeen.insert(static_cast<int>(l.turrets.size()));
      dronesSeen.insert(static_cast<int>(l.drones.size()));
      if (cc.b == 0) {
        EXPECT_EQ(c.terminals, 2);
        // Up to one obstacle per terminal is its own block, so that many are taken off before the
        // quarter limit: 100 free cells allow 25 others. The subtraction is unsigned, so fewer
        // obstacles than terminals would wrap and fail.
        EXPECT_LE(l.obstacles.size() - l.terminals.size(),
                  static_cast<size_t>(std::floor(0.25 * static_cast<double>(r.freeAtObstacles))));
      }

      for (Kind k : {Kind::Obstacle, Kind::Terminal, Kind::Robot, Kind::Drone})
        for (const V& p : l.List(k)) EXPECT_FALSE(inZone(p)) << p.x << "," << p.z;
      for (size_t i = 0; i < l.terminals.size(); ++i) {
        const V& t = l.terminals[i];
        EXPECT_GE(t.x, -8);
        EXPECT_LE(t.x, 8);
        for (size_t j = i + 1; j < l.terminals.size(); ++j) EXPECT_GE(glm::distance(t, l.terminals[j]), 8.0f);
        // The entry side is free; only the terminal's own block may touch it.
        for (const V& o : l.obstacles) {
          // The entry side is -x: for a terminal at x 4, an obstacle at x 2 in its row fails here,
          // while its own block belongs at x 6.
          EXPECT_FALSE(LevelLayout::Same(o + V(2, 0, 0), t));
          if (adjacent(o, t)) {
            EXPECT_TRUE(LevelLayout::Same(o, t + V(2, 0, 0)));
          }
        }
        for (const V& p : l.robots) EXPECT_FALSE(adjacent(p, t));
        for (const V& p : l.drones) EXPECT_FALSE(adjacent(p, t));
      }
      for (size_t i = 0; i < l.robots.size(); ++i)
        for (size_t j = i + 1; j < l.robots.size(); ++j) EXPECT_FALSE(adjacent(l.robots[i], l.robots[j]));
      std::map<float, int> columns;
      // Grid x values are small even numbers, exact as floats, so they can serve as map keys. A
      // column has 13 cells, of which obstacles may take four.
      for (const V& o : l.obstacles) ++columns[o.x];
      for (const auto& [x, n] : columns) EXPECT_LE(n, 4) << "column " << x;
      for (size_t i = 0; i < l.turrets.size(); ++i) {
        const V& u = l.turrets[i];
        EXPECT_EQ(u.y, 0.0f);
        EXPECT_LE(std::hypot(u.x, u.z), 10.0f);
        // Generated turrets stand at y 0, so the distance is measured on x and z alone.
        for (const V& t : l.terminals) EXPECT_GE(std::hypot(u.x - t.x, u.z - t.z), 4.0f);
        // A negative quarter turn passes too: the remainder is then -0, which compares equal to 0.
        EXPECT_EQ(std::fmod(l.angles[i], 90.0f), 0.0f);
      }
    }
    if (cc.b == 12) {
      EXPECT_TRUE(turretsSeen.count(2)) << "two turrets are possible at counter 12";
      EXPECT_TRUE(dronesSeen.count(2));
    }
    if (cc.b == 0) {
      EXPECT_EQ(turretsSeen, std::set<int>{0});
    }
  }
}

// A terminal on the column before the exit: on the centre rows its block would sit in the exit
// zone and is left out; further out, and anywhere else, it stands on the exit side.
TEST(LevelGenerator, TerminalBlockStaysOutOfTheExitZone) {
  struct Case {
    V terminal;
    bool blocked;
  };
  // The block goes 2 further along x. From (8, 0) and (8, -2) it would land on x 10 inside the
  // zone, so none comes back; from (8, 4) it lands outside.
  for (const Case& c : {Case{V(8, 0.8f, 0), false}, Case{V(8, 0.8f, -2), false}, Case{V(8, 0.8f, 4), true},
                        Case{V(0, 0.8f, 0), true}}) {
    const auto block = LevelGenerator::TerminalBlock(c.terminal);
    ASSERT_EQ(block.has_value(), c.blocked) << c.terminal.z;
    if (block) {
      EXPECT_TRUE(LevelLayout::Same(*block, c.terminal + V(2, 0, 0)));
    }
  }
}

TEST(LevelGenerator, PerimeterAndIndexHelpers) {
  std::vector<V> f = LevelGenerator::FreeCells();
  // 13 x 13 cells less the 12 zone cells.
  ASSERT_EQ(f.size(), 157u);
  // The cell at (0, 0) and its eight neighbours go, nothing else.
  const auto at = std::find_if(f.begin(), f.end(), [](const V& p) { return p.x == 0 && p.z == 0; });
  // The argument is an index into the list, not a cell number. All nine cells around the centre
  // are free, so 157 becomes 148.
  LevelGenerator::RemovePerimeter(f, static_cast<int>(at - f.begin()));
  EXPECT_EQ(f.size(), 148u);
  LevelGenerator::RemovePerimeter(f, 500);  // out of range: nothing
  EXPECT_EQ(f.size(), 148u);
  tv::Random rng(3);
  EXPECT_EQ(LevelGenerator::RandomIndex({}, rng), -1);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(LevelGenerator::RandomIndex(std::vector<V>(3), rng));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(LevelGenerator, CounterTextsThatAreNoCountReadZero) {
  struct Case {
    const char* text;
    int b;
    bool logged;
  };
  // A refused text and a real "0" both give 0; only the filled reason tells them apart. Spaces
  // around the number are accepted.
  for (const Case c : {Case{"0", 0, false}, Case{"7", 7, false}, Case{" 12 ", 12, false}, Case{"-3", 0, true},
                       Case{"2.5", 0, true}, Case{"abc", 0, true}, Case{"", 0, true}}) {
    std::string why;
    EXPECT_EQ(LevelGenerator::ReadCounter(c.text, why), c.b) << c.text;
    EXPECT_EQ(!why.empty(), c.logged) << c.text;
  }
}

}  // namespace
