// What a player sees of the grid mini-game: the overlay drawn offscreen through the renderer at
// levels 0 and 29 and at a capture, saved as PNG in the tests' output folder and checked where the
// player, the enemies and the flashed cells must show.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "support/GridWorld.h"
#include "support/Paths.h"

using namespace tv::test;

namespace {

tv::Color pixelAt(const tv::Texture& shot, tv::Vec2 p) {
  return shot.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

bool reddish(const tv::Color& c) { return c.r > 0.7f && c.g < 0.25f && c.b < 0.25f; }

// Red pixels inside a screen rectangle.
int redPixels(const tv::Texture& shot, tv::Rect r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (reddish(shot.getPixel(x, y))) ++n;
  return n;
}

tv::Rect boardOnScreen(Board& b) {
  tv::Rect first = b.allBlocks.front()->screenRect(), last = b.allBlocks.back()->screenRect();
  return {first.x - 20, first.y - 20, last.x + last.width - first.x + 40, last.y + last.height - first.y + 40};
}

#define REQUIRE_DRAWING(world) \
  if (!(world).render || !(world).render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here"

}  // namespace

TEST(GridScreenshot, BoardsAtLevelZeroAndTwentyNine) {
  for (int level : {0, 29}) {
    SCOPED_TRACE("level " + std::to_string(level));
    GridWorld w(11, true);
    REQUIRE_DRAWING(w);
    PrefKeys::combinedLoadPoint.set(w.prefs(), level);
    Board* b = w.open();
    ASSERT_TRUE(b && b->initialized);
    // Two steps along the bottom row (never caught there), then long enough for the finger hint.
    for (int k = 0; k < 2; ++k) {
      const uint64_t f = w.nextFrame();
      w.input->script().key(f, "left", true);
      w.input->script().key(f + 1, "left", false);
      w.frames(12);
    }
    w.seconds(2);
    tv::Texture shot;
    ASSERT_TRUE(w.render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(outPath("grid_level" + std::to_string(level) + ".png")));

    const tv::Color player = pixelAt(shot, b->playerRect->screenRect().center());
    EXPECT_GT(player.g, 0.8f) << "the player's block is green";
    EXPECT_LT(player.r, 0.3f);
    // Some enemy blocks stand on the band and show red (more groups at level 29).
    const int red = redPixels(shot, boardOnScreen(*b));
    EXPECT_GT(red, 100);
    if (level == 29) {
      EXPECT_EQ(b->movingEnemies.size(), 7u);
    }
  }
}

TEST(GridScreenshot, TakingAGoalPopsTheSmilingPlayerAndStartsTheClock) {
  GridWorld w(11, true);
  REQUIRE_DRAWING(w);
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  keepGroups(*b, 0);
  putPlayer(*b, 6, 1);
  b->sideGoalBlockRect2->setAnchoredPosition(cell(*b, 6, 2));
  b->MovePlayer("up");
  EXPECT_EQ(b->sideGoalScore, 1);
  w.seconds(0.4f);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(outPath("grid_goal.png")));
  EXPECT_EQ(b->playerRectImg_comp->sprite, b->player_smile);
  EXPECT_GT(b->playerRect->transform()->localScale().x, 1.5f);  // still popping back
  EXPECT_GT(pixelAt(shot, b->playerRect->screenRect().center() + tv::Vec2(0, 12)).g, 0.8f);
  EXPECT_EQ(b->timerText->text.substr(0, 3), "29.");
}

TEST(GridScreenshot, ACaptureTurnsTheBoardRed) {
  GridWorld w(11, true);
  REQUIRE_DRAWING(w);
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  keepGroups(*b, 1);
  Group& g = *b->movingEnemies[0];
  putPlayer(*b, 2, 3);
  placeGroup(*b, g, 3, 5);
  g.moveTowardsEnd = false;
  g.startPos = cell(*b, 3, 1);
  g.endPos = cell(*b, 9, 8);
  b->MovePlayer("right");
  ASSERT_TRUE(b->killed);
  w.seconds(1);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(outPath("grid_caught.png")));
  // A dot far from the group: flashed red with every other cell.
  EXPECT_TRUE(reddish(pixelAt(shot, b->allBlocks[9 * b->horiz_num + 9]->screenRect().center())));
}
