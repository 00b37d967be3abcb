// The grid mini-game's enemy groups: their size and blink by board size, the middle band, the
// sweep with its resting turns, capture, and the reset 25.7 s after a capture.
#include <gtest/gtest.h>

#include "support/GridWorld.h"

using namespace tv::test;
using tv::Vec2;

namespace {

const tv::Color kRed{1, 0, 0, 1};
const tv::Color kClear{0, 0, 0, 0};

// Board at a campaign level with exactly one enemy group and no goals in the way.
Board* openWithOneGroup(GridWorld& w, int level = 0) {
  PrefKeys::combinedLoadPoint.set(w.prefs(), level);
  Board* b = w.open();
  if (!b || !b->initialized) return nullptr;
  keepGroups(*b, 1);
  clearGoals(*b);
  return b;
}

tv::Color colourAt(Group& g, int a, int c) {
  const int h = g.enemySizeRoot / 2;
  return g.imageComps[(a + h) * g.enemySizeRoot + (c + h)]->color;
}

}  // namespace

TEST(GridEnemies, GroupSideAndBlinkFollowTheBoardSize) {
  struct Case {
    int level, size, side;
  };
  for (const Case& c : {Case{0, 10, 3}, Case{40, 18, 3}, Case{50, 20, 5}, Case{100, 30, 7}}) {
    SCOPED_TRACE("board " + std::to_string(c.size));
    GridWorld w;
    w.level("Infinite");
    tv::GameObject* counter = w.e().createObject("TerminalCounter");
    counter->tag = "TerminalCounter";
    counter->addComponent<tv::Text>()->text = std::to_string(c.level);
    Board* b = w.open();
    ASSERT_TRUE(b && b->initialized);
    ASSERT_EQ(b->horiz_num, c.size);
    Group& g = *b->movingEnemies[0];
    ASSERT_EQ(g.enemySizeRoot, c.side);
    EXPECT_EQ(g.enemySize, c.side * c.side);
    EXPECT_EQ(g.colorInstruction.size(), static_cast<size_t>(2 * c.side));

    const int h = c.side / 2, mid = c.size / 2;
    placeGroup(*b, g, mid, mid);
    for (int tick = 0; tick < 3; ++tick) {
      g.AnimateBlocks();
      g.chooseColor();
      for (int a = -h; a <= h; ++a)
        for (int d = -h; d <= h; ++d) {
          const tv::Color got = colourAt(g, a, d);
          const bool corner = std::abs(a) == h && std::abs(d) == h;
          const float dist = std::sqrt(static_cast<float>(a * a + d * d));
          if (corner)
            EXPECT_EQ(got, kClear) << a << "," << d;
          else if (dist <= 1.2f)
            EXPECT_EQ(got, kRed) << a << "," << d;  // the steady plus
          else
            EXPECT_EQ(got, g.colorInstruction[static_cast<int>(dist)][g.animCount]) << a << "," << d;
        }
    }
  }
}

TEST(GridEnemies, OnlyBlocksOnTheMiddleBandShowAndCatch) {
  GridWorld w;
  Board* b = openWithOneGroup(w);
  ASSERT_TRUE(b);
  Group& g = *b->movingEnemies[0];
  const int top = b->horiz_num - 1;
  struct Case {
    int centreRow, playerRow;
    bool caught;
  };
  // A centre on the lowest middle row hangs its lower arm over row 0; the top row likewise.
  for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{1, 2, true}, Case{top - 1, top, false},
                        Case{top - 1, top - 1, true}}) {
    SCOPED_TRACE("centre row " + std::to_string(c.centreRow) + ", player row " + std::to_string(c.playerRow));
    placeGroup(*b, g, 4, c.centreRow);
    putPlayer(*b, 4, c.playerRow);
    EXPECT_EQ(g.Check_PlayerDead(), c.caught);
  }
  placeGroup(*b, g, 4, 1);
  EXPECT_EQ(colourAt(g, 0, -1), kClear);  // on row 0
  EXPECT_EQ(colourAt(g, 0, 0), kRed);
  // Blocks beyond the left edge are cleared too.
  placeGroup(*b, g, 0, 4);
  EXPECT_EQ(colourAt(g, -1, 0), kClear);
}

TEST(GridEnemies, GroupsSweepDiagonallyThenStraightAndRestATurnAtEachEnd) {
  GridWorld w;
  Board* b = openWithOneGroup(w);
  ASSERT_TRUE(b);
  Group& g = *b->movingEnemies[0];
  g.startPos = cell(*b, 0, 3);
  g.endPos = cell(*b, 9, 6);
  placeGroup(*b, g, 5, 3);
  g.moveTowardsEnd = true;
  const std::pair<int, int> expected[] = {
      {6, 4}, {7, 5}, {8, 6},  // diagonal until level with the end
      {9, 6}, {9, 6},          // straight on, then one resting turn
      {8, 5}, {7, 4}, {6, 3},  // back toward the start
      {5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 3}, {1, 4},
  };
  for (const auto& want : expected) {
    g.Move();
    EXPECT_EQ(cellOf(*b, g.CentrePosition()), want);
  }
}

TEST(GridEnemies, ACaptureNeedsARedBlockOnThePlayerAfterTheGroupsStep) {
  struct Case {
    const char* what;
    int playerX, playerY;
    const char* command;
    int centreX, centreY, targetX, targetY;
    bool caught;
  };
  const Case cases[] = {
      // The player steps onto the red arm, but the group moves on and leaves a clear corner there.
      {"stepping onto red as it leaves", 4, 2, "up", 4, 4, 9, 4, false},
      {"the group steps its red arm onto the player", 2, 3, "right", 3, 5, 3, 1, true},
      {"a clear corner lands on the player", 2, 3, "right", 4, 5, 4, 1, false},
      // The block coming up from row 0 was cleared there and stays clear until the next tick.
      {"a block moved onto the band from below", 5, 1, "left", 4, 1, 4, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridWorld w;
    Board* b = openWithOneGroup(w);
    ASSERT_TRUE(b);
    Group& g = *b->movingEnemies[0];
    putPlayer(*b, c.playerX, c.playerY);
    placeGroup(*b, g, c.centreX, c.centreY);
    g.moveTowardsEnd = false;
    g.startPos = cell(*b, c.targetX, c.targetY);
    g.endPos = cell(*b, 9, 8);
    b->MovePlayer(c.command);
    EXPECT_EQ(b->killed, c.caught);
  }
}

TEST(GridEnemies, ACaptureFlashesDimsAndResetsTheBoardAfter25_7Seconds) {
  GridWorld w;
  Board* b = openWithOneGroup(w);
  ASSERT_TRUE(b);
  Group& g = *b->movingEnemies[0];
  b->sideGoalScore = 2;
  putPlayer(*b, 2, 3);
  placeGroup(*b, g, 3, 5);
  g.moveTowardsEnd = false;
  g.startPos = cell(*b, 3, 1);
  g.endPos = cell(*b, 9, 8);
  b->MovePlayer("right");
  ASSERT_TRUE(b->killed);
  const Vec2 caughtAt = b->playerRect->anchoredPosition();
  b->MovePlayer("up");  // ignored while caught
  EXPECT_TRUE(tv::math::approxEqual(b->playerRect->anchoredPosition(), caughtAt));

  auto everyCell = [&](const tv::Color& c) {
    for (auto& cell : b->allBlocks)
      if (cell->getComponent<tv::Image>()->color != c) return false;
    return true;
  };
  w.seconds(0.6f);
  EXPECT_FALSE(everyCell(kRed));
  w.seconds(0.2f);
  EXPECT_TRUE(everyCell(kRed));
  w.seconds(5);
  EXPECT_TRUE(everyCell(tv::Color(1, 1, 1, 0.266666f)));
  w.seconds(19.8f);  // 25.6 s in
  EXPECT_TRUE(b->killed);
  w.seconds(0.2f);
  EXPECT_FALSE(b->killed);

  // A fresh layout: the player back on the bottom row, every goal back on the board, score 0.
  EXPECT_EQ(playerCell(*b).second, 0);
  EXPECT_EQ(b->sideGoalScore, 0);
  EXPECT_EQ(cellOf(*b, b->goalBlockRect->anchoredPosition()).second, b->horiz_num - 1);
  for (auto* side : {b->sideGoalBlockRect1.get(), b->sideGoalBlockRect2.get()}) {
    const int row = cellOf(*b, side->anchoredPosition()).second;
    EXPECT_GE(row, 1);
    EXPECT_LE(row, b->horiz_num - 2);
  }
  // New route ends on the outer columns; the group keeps where it stands.
  EXPECT_EQ(cellOf(*b, g.startPos).first % (b->horiz_num - 1), 0);
  EXPECT_EQ(cellOf(*b, g.endPos).first % (b->horiz_num - 1), 0);
  EXPECT_NE(cellOf(*b, g.startPos).first, cellOf(*b, g.endPos).first);
  const Vec2 before = b->playerRect->anchoredPosition();
  b->MovePlayer("up");
  EXPECT_FALSE(tv::math::approxEqual(b->playerRect->anchoredPosition(), before));
}

TEST(GridEnemies, TwoGroupsCatchingInOneTurnHoldTheCaptureUntilBothEnd) {
  GridWorld w;
  PrefKeys::combinedLoadPoint.set(w.prefs(), 0);  // two groups
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  ASSERT_EQ(b->movingEnemies.size(), 2u);
  clearGoals(*b);
  putPlayer(*b, 4, 3);
  for (auto& g : b->movingEnemies) {
    placeGroup(*b, *g, 4, 4);  // both step down and cover the player's new cell with an arm
    g->moveTowardsEnd = false;
    g->startPos = cell(*b, 4, 1);
    g->endPos = cell(*b, 9, 8);
  }
  b->MovePlayer("right");
  b->MovePlayer("left");  // ignored: caught by the first move
  EXPECT_TRUE(b->killed);
  w.seconds(25.6f);
  EXPECT_TRUE(b->killed);
  w.seconds(0.2f);
  EXPECT_FALSE(b->killed);
  EXPECT_EQ(playerCell(*b).second, 0);
}
