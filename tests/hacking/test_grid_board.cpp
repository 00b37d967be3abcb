// The grid mini-game's board: size by level, moves with wrap-around, goals, input pacing,
// swipes, the countdown and the info-station mode.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"
#include "support/GridWorld.h"

using namespace tv::test;
using tv::Vec2;

namespace {

struct LevelCase {
  int level;
  bool endless;
  int size, gap, groups, groupSide;
};

Board* openAtLevel(GridWorld& w, int level, bool endless) {
  if (endless) {
    w.level("Infinite");
    tv::GameObject* counter = w.e().createObject("TerminalCounter");
    counter->tag = "TerminalCounter";
    counter->addComponent<tv::Text>()->text = std::to_string(level);
  } else {
    PrefKeys::combinedLoadPoint.set(w.prefs(), level);
  }
  return w.open();
}

// A built board with no enemy group and no goal left, the player on column 5 of the bottom row.
Board* openQuiet(GridWorld& w) {
  Board* b = w.open();
  if (!b || !b->initialized) return nullptr;
  keepGroups(*b, 0);
  clearGoals(*b);
  putPlayer(*b, 5, 0);
  return b;
}

// The frames (from 0) of the next `count` in which the player's square moved, and their spacing
// checked against the input pace.
std::vector<int> moveFramesOver(GridWorld& w, Board& b, int count) {
  std::vector<int> moves;
  Vec2 last = b.playerRect->anchoredPosition();
  for (int f = 0; f < count; ++f) {
    w.frames(1);
    const Vec2 now = b.playerRect->anchoredPosition();
    if (!tv::math::approxEqual(now, last)) moves.push_back(f);
    last = now;
  }
  for (size_t k = 1; k < moves.size(); ++k) EXPECT_GE((moves[k] - moves[k - 1]) * kDt, 0.15f - 1e-4f);
  return moves;
}

}  // namespace

TEST(GridBoard, SizeGapEnemyGroupsAndGoalsFollowTheLevel) {
  const LevelCase cases[] = {
      {0, false, 10, 25, 2, 3},  {1, false, 10, 25, 1, 3}, {20, true, 14, 18, 7, 3},
      {29, false, 14, 18, 7, 3}, {30, true, 16, 16, 7, 3}, {50, true, 20, 12, 7, 5},  // 12.5 rounds to even
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Several seeds, so both goal counts the level allows show up.
    std::set<int> thresholds;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
      GridWorld w(seed);
      Board* b = openAtLevel(w, c.level, c.endless);
      ASSERT_TRUE(b && b->initialized);
      EXPECT_EQ(b->levelNum, c.level);
      EXPECT_EQ(b->horiz_num, c.size);
      EXPECT_EQ(b->vert_num, c.size);
      EXPECT_FLOAT_EQ(b->block_gap_size, static_cast<float>(c.gap));
      EXPECT_EQ(b->allBlocks.size(), static_cast<size_t>(c.size * c.size));
      EXPECT_EQ(b->topRows.size(), static_cast<size_t>(c.size));
      EXPECT_EQ(b->bottomRows.size(), static_cast<size_t>(c.size));
      EXPECT_EQ(b->enemyRows.size(), static_cast<size_t>(c.size * (c.size - 2)));
      ASSERT_EQ(b->movingEnemies.size(), static_cast<size_t>(c.groups));
      for (auto& g : b->movingEnemies) {
        EXPECT_EQ(g->enemySizeRoot, c.groupSide);
        EXPECT_EQ(g->rects.size(), static_cast<size_t>(c.groupSide * c.groupSide));
        EXPECT_FALSE(g->moveTowardsEnd);  // a new group heads for its start first
      }
      EXPECT_EQ(b->sideGoalsThresh, 3 + static_cast<int>(b->extraGoals.size()));
      thresholds.insert(b->sideGoalsThresh);
      if (c.endless) {
        EXPECT_TRUE(w.e().log().contains("infinite level num: " + std::to_string(c.level)));
      }
    }
    EXPECT_EQ(thresholds, (std::set<int>{3 + c.level / 10, 4 + c.level / 10}));
  }
}

TEST(GridBoard, CellsAreListedColumnByColumnBottomUp) {
  GridWorld w;
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  const int n = b->horiz_num;  // 10, gap 25, board centred 35 below the board's origin
  EXPECT_TRUE(tv::math::approxEqual(cell(*b, 0, 0), Vec2(-112.5f, -147.5f)));
  EXPECT_TRUE(tv::math::approxEqual(cell(*b, 9, 9), Vec2(112.5f, 77.5f)));
  for (int x = 0; x < n; ++x) {
    EXPECT_TRUE(tv::math::approxEqual(b->bottomRows[x]->anchoredPosition(), cell(*b, x, 0)));
    EXPECT_TRUE(tv::math::approxEqual(b->topRows[x]->anchoredPosition(), cell(*b, x, n - 1)));
    for (int i = 1; i < n - 1; ++i)
      EXPECT_TRUE(tv::math::approxEqual(b->enemyRows[x * (n - 2) + (i - 1)]->anchoredPosition(), cell(*b, x, i)));
  }
  // The player starts on the bottom row, never in column 0.
  auto [px, py] = playerCell(*b);
  EXPECT_EQ(py, 0);
  EXPECT_GE(px, 1);
}

TEST(GridBoard, BuildsOneColumnAFrameAndIgnoresMovesUntilBuilt) {
  GridWorld w;
  w.level();
  w.e().scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  Board* b = w.board();
  ASSERT_TRUE(b);
  w.frames(1);
  EXPECT_EQ(b->allBlocks.size(), 20u);  // columns 0 and 1
  w.frames(8);
  EXPECT_FALSE(b->initialized);
  const Vec2 before = b->playerRect->anchoredPosition();
  b->MovePlayer("up");
  EXPECT_TRUE(tv::math::approxEqual(b->playerRect->anchoredPosition(), before));
  w.frames(1);
  EXPECT_TRUE(b->initialized);
}

TEST(GridBoard, UnreadableEndlessCountersPlayAsLevelZeroAndHugeOnesKeepTheLargestBoard) {
  struct Case {
    const char* text;
    int level;
    int size;
    const char* logged;
  };
  const Case cases[] = {
      {"abc", 0, 10, "not a whole number"},    {"", 0, 10, "not a whole number"},
      {"12.5", 0, 10, "not a whole number"},   {"-4", 0, 10, "below 0"},
      {" 7 ", 7, 10, "infinite level num: 7"}, {"100000", Board::kMaxLevel, Board::kMaxBoardSize, "the largest board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("counter \"") + c.text + "\"");
    GridWorld w;
    w.level("Infinite");
    tv::GameObject* counter = w.e().createObject("TerminalCounter");
    counter->tag = "TerminalCounter";
    counter->addComponent<tv::Text>()->text = c.text;
    Board* b = w.open();
    ASSERT_TRUE(b && b->initialized);
    EXPECT_EQ(b->levelNum, c.level);
    EXPECT_EQ(b->horiz_num, c.size);
    EXPECT_TRUE(w.e().log().contains(c.logged));
  }
}

TEST(GridBoard, MovesStepOneCellAndWrapAtTheEdges) {
  GridWorld w;
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  keepGroups(*b, 0);
  clearGoals(*b);
  const int last = b->horiz_num - 1;
  struct Case {
    int x, i;
    const char* command;
    int toX, toI;
  };
  const Case cases[] = {
      {3, last, "up", 3, 0}, {3, 0, "down", 3, last}, {0, 4, "left", last, 4}, {last, 4, "right", 0, 4},
      {4, 0, "up", 4, 1},    {5, 2, "right", 6, 2},   {5, 2, "left", 4, 2},    {5, 2, "down", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.i) + " " + c.command);
    putPlayer(*b, c.x, c.i);
    b->MovePlayer(c.command);
    EXPECT_EQ(playerCell(*b), std::make_pair(c.toX, c.toI));
  }

  // The warp arrows show along the edges the player stands on, at the player's line.
  auto shown = [&](int k) { return b->playerWarpArrows[k]->activeSelf(); };
  putPlayer(*b, 4, 3);
  b->MovePlayer("up");  // to (4, 4): nothing wraps from here
  EXPECT_TRUE(b->upPossible && b->downPossible && b->leftPossible && b->rightPossible);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(shown(k)) << k;
  putPlayer(*b, 1, last);
  b->MovePlayer("left");  // to the top-left corner
  EXPECT_FALSE(b->upPossible);
  EXPECT_FALSE(b->leftPossible);
  EXPECT_TRUE(b->downPossible && b->rightPossible);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(shown(k)) << k;
  EXPECT_NEAR(b->playerWarpArrows_rects[0]->anchoredPosition().x, cell(*b, 0, 0).x, 1e-4f);
  EXPECT_NEAR(b->playerWarpArrows_rects[2]->anchoredPosition().y, cell(*b, 0, last).y, 1e-4f);
  EXPECT_NEAR(b->playerWarpArrows[2]->transform().localEulerAngles().z, 90, 1e-3f);
}

TEST(GridBoard, TheLastGoalSolvesBeforeTheEnemiesStep) {
  for (bool lastGoal : {true, false}) {
    SCOPED_TRACE(lastGoal ? "last goal" : "a goal short");
    GridWorld w;
    Board* b = w.open();
    ASSERT_TRUE(b && b->initialized);
    keepGroups(*b, 1);
    Group& g = *b->movingEnemies[0];
    clearGoals(*b);
    putPlayer(*b, 4, 2);
    b->goalBlockRect->setAnchoredPosition(cell(*b, 4, 3));
    b->sideGoalScore = b->sideGoalsThresh - (lastGoal ? 1 : 2);
    // The group steps down onto the player's new cell with its red lower arm.
    placeGroup(*b, g, 4, 5);
    g.moveTowardsEnd = false;
    g.startPos = cell(*b, 4, 1);
    g.endPos = cell(*b, 9, 1);

    b->MovePlayer("up");
    EXPECT_TRUE(tv::math::approxEqual(g.CentrePosition(), cell(*b, 4, 4)));  // the enemies still stepped
    w.seconds(1);
    EXPECT_EQ(b->unlocked, lastGoal);
    EXPECT_EQ(b->killed, !lastGoal);
    if (lastGoal) {
      EXPECT_EQ(b->allBlocks[0]->getComponent<tv::Image>()->color, tv::Color(0, 1, 0, 0.5f));
      // A solved board still moves; nothing catches it.
      putPlayer(*b, 4, 2);
      placeGroup(*b, g, 4, 5);
      b->MovePlayer("up");
      w.seconds(1);
      EXPECT_FALSE(b->killed);
    }
  }
}

TEST(GridBoard, OneMoveCollectsEveryGoalOnTheCellAndThePlayerPopsBack) {
  GridWorld w;
  w.level();
  // The level's sound hub, its sources held still (pitch 0) by the terminal while the overlay is up.
  tv::GameObject* hub = w.e().createObject("AudioFolder");
  hub->tag = "AudioFolder";
  tv::AudioSource* gridSound = nullptr;
  for (int c = 0; c < 12; ++c) {
    tv::GameObject* child = w.e().createObject("sound" + std::to_string(c), &hub->transform());
    auto* src = static_cast<tv::AudioSource*>(child->addComponent("AudioSource"));
    src->playOnAwake = false;
    src->clip = tv::AudioClip::create("grid", 4410, 1, 44100);
    src->pitch = 0;
    if (c == 11) gridSound = src;
  }
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  keepGroups(*b, 0);
  clearGoals(*b);
  putPlayer(*b, 2, 2);
  b->sideGoalBlockRect1->setAnchoredPosition(cell(*b, 2, 3));
  b->sideGoalBlockRect2->setAnchoredPosition(cell(*b, 2, 3));
  b->MovePlayer("up");
  EXPECT_EQ(b->sideGoalScore, 2);
  EXPECT_TRUE(tv::math::approxEqual(b->sideGoalBlockRect1->anchoredPosition(), Vec2(-10000, -10000)));
  EXPECT_TRUE(tv::math::approxEqual(b->sideGoalBlockRect2->anchoredPosition(), Vec2(-10000, -10000)));
  EXPECT_FALSE(b->unlocked);
  EXPECT_TRUE(gridSound->isPlaying());
  EXPECT_FLOAT_EQ(gridSound->pitch, 1.0f);
  EXPECT_EQ(b->playerRectImg_comp->sprite, b->player_smile);
  EXPECT_NEAR(b->playerRect->transform()->localScale().x, 2.5f, 1e-4f);
  w.seconds(0.5f);
  const float mid = b->playerRect->transform()->localScale().x;
  EXPECT_LT(mid, 2.5f);
  EXPECT_GT(mid, 1.0f);
  w.seconds(1.0f);
  EXPECT_NEAR(b->playerRect->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(b->playerRectImg_comp->sprite, b->player_normal);
}

TEST(GridBoard, KeyTapsShorterThanAFrameOrInsideThePauseStillMoveOncePerPace) {
  GridWorld w;
  Board* b = openQuiet(w);
  ASSERT_TRUE(b);
  w.frames(12);

  // Down and up within one frame: never held at a sample, yet one cell.
  uint64_t f = w.nextFrame();
  w.input->script().key(f, "right", true);
  w.input->script().key(f, "right", false);
  w.frames(2);
  EXPECT_EQ(playerCell(*b), std::make_pair(6, 0));

  // Taps every 0.05 s for 0.6 s: one cell per 0.15 s at most, and the taps made during a pause
  // still count once it is over (the last one too, after the tapping stopped).
  putPlayer(*b, 5, 0);
  w.frames(12);
  f = w.nextFrame();
  for (int k = 0; k < 12; ++k) {
    w.input->script().key(f + 3 * k, "up", true);
    w.input->script().key(f + 3 * k + 1, "up", false);
  }
  const std::vector<int> moveFrames = moveFramesOver(w, *b, 60);
  ASSERT_GE(moveFrames.size(), 4u);
  EXPECT_LE(moveFrames.size(), 5u);
  EXPECT_GT(moveFrames.back(), 33) << "the last tap, made in a pause, moved after it";
  EXPECT_EQ(playerCell(*b), std::make_pair(5, static_cast<int>(moveFrames.size())));
}

TEST(GridBoard, HeldStickAndPadMoveOneCellPerPaceEachAndSmallSwipesDoNothing) {
  GridWorld w;
  Board* b = openQuiet(w);
  ASSERT_TRUE(b);

  // Held right for a second: a move at most every 0.15 s.
  const uint64_t from = w.nextFrame();
  w.input->script().axis(from, "Horizontal", 1);
  w.input->script().axis(from + 60, "Horizontal", 0);
  const std::vector<int> moveFrames = moveFramesOver(w, *b, 70);
  ASSERT_GE(moveFrames.size(), 6u);
  EXPECT_LE(moveFrames.size(), 7u);
  EXPECT_EQ(playerCell(*b).second, 0);  // only sideways

  // Stick and pad in one poll: one move from each.
  putPlayer(*b, 5, 0);
  w.frames(12);
  const uint64_t both = w.nextFrame();
  w.input->script().axis(both, "Horizontal", 1);
  w.input->script().axis(both, "DPadY", 1);
  w.input->script().axis(both + 1, "Horizontal", 0);
  w.input->script().axis(both + 1, "DPadY", 0);
  w.frames(2);
  EXPECT_EQ(playerCell(*b), std::make_pair(6, 1));

  // A quick tap (one frame) is never lost, whenever it comes: idle polls do not restart the pace.
  for (int wait = 0; wait < 12; ++wait) {
    putPlayer(*b, 5, 0);
    w.frames(12 + wait);
    const uint64_t tap = w.nextFrame();
    w.input->script().key(tap, "right", true);
    w.input->script().key(tap + 1, "right", false);
    w.frames(2);
    EXPECT_EQ(playerCell(*b), std::make_pair(6, 0)) << "after " << wait;
  }

  // Swipes: more than 3 % of the 1280-pixel width moves by the larger component.
  struct Swipe {
    Vec2 from, to;
    int dx, dy;
  };
  const Swipe swipes[] = {
      {{600, 300}, {638, 300}, 0, 0},   // 38 px: too short
      {{600, 300}, {640, 300}, 1, 0},   // right
      {{600, 300}, {630, 260}, 0, -1},  // mostly down
      {{600, 300}, {550, 320}, -1, 0},  // left
  };
  for (const Swipe& s : swipes) {
    putPlayer(*b, 5, 3);
    const uint64_t f = w.nextFrame();
    w.input->script().mouseMove(f, s.from.x, s.from.y);
    w.input->script().mouseButton(f, 0, true);
    w.input->script().mouseMove(f + 2, s.to.x, s.to.y);
    w.input->script().mouseButton(f + 2, 0, false);
    w.frames(4);
    EXPECT_EQ(playerCell(*b), std::make_pair(5 + s.dx, 3 + s.dy)) << s.to.x << "," << s.to.y;
  }

  // A press made while the overlay was still opening is not half of a swipe.
  putPlayer(*b, 5, 3);
  w.overlay()->readyToPlay = false;
  const uint64_t f = w.nextFrame();
  w.input->script().mouseMove(f, 600, 300);
  w.input->script().mouseButton(f, 0, true);
  w.frames(1);
  w.overlay()->readyToPlay = true;
  w.input->script().mouseMove(f + 2, 700, 300);
  w.input->script().mouseButton(f + 2, 0, false);
  w.frames(3);
  EXPECT_EQ(playerCell(*b), std::make_pair(5, 3));
}

TEST(GridBoard, CountdownStartsWithTheFirstGoalAndRunsOutHarmlessly) {
  GridWorld w;
  PrefKeys::easyModeZero_hardModeOne.set(w.prefs(), 1);
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  keepGroups(*b, 0);
  clearGoals(*b);
  tv::Text* t = b->timerText.get();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, "09.00");
  w.seconds(2);
  EXPECT_EQ(t->text, "09.00");
  EXPECT_EQ(t->color, tv::Color::white());

  putPlayer(*b, 3, 2);
  b->sideGoalBlockRect1->setAnchoredPosition(cell(*b, 3, 3));
  b->MovePlayer("up");
  w.seconds(3);
  EXPECT_EQ(t->text.substr(0, 3), "06.");
  EXPECT_EQ(t->color, tv::Color::white());
  EXPECT_LT(b->timer_block->fillAmount, 0.7f);
  w.seconds(1.5f);
  EXPECT_EQ(t->color, tv::Color::red());  // 5 s and less
  w.seconds(6);
  EXPECT_EQ(t->text, "00.00");
  EXPECT_EQ(t->color, tv::Color::red());
  // Nothing happens when it runs out: the board plays on.
  EXPECT_FALSE(b->killed);
  b->MovePlayer("right");
  EXPECT_EQ(playerCell(*b), std::make_pair(4, 3));

  GridWorld easy;
  Board* e = easy.open();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->timerText->text, "30.00");
}

TEST(GridBoard, InfoStationsOpenSolvedAndRememberTheVisit) {
  for (bool visitedBefore : {false, true}) {
    SCOPED_TRACE(visitedBefore ? "second visit" : "first visit");
    GridWorld w;
    PrefKeys::DoorTerminal.set(w.prefs(), 0);
    PrefKeys::surveyStationNum.set(w.prefs(), 3);
    if (visitedBefore) PrefKeys::stationAnswered(3).set(w.prefs(), 1);
    Board* b = w.open();
    ASSERT_TRUE(b && b->initialized);
    w.frames(30);  // the edge rows fade in one cell a frame
    EXPECT_TRUE(b->unlocked);
    EXPECT_EQ(PrefKeys::stationAnswered(3).get(w.prefs()), 1);
    EXPECT_TRUE(w.e().log().contains(visitedBefore ? "this place previously visited" : "this place not yet visited"));
    EXPECT_TRUE(w.e().log().contains("station 3 unlocked: "));
    for (auto& button : b->top_buttons) EXPECT_TRUE(button->interactable);
    for (auto& icon : b->lockIcons) EXPECT_FALSE(icon->activeSelf());
    for (auto& text : b->top_button_texts) {
      EXPECT_TRUE(text->activeSelf());
      // White; the overlay then dims the captions of the tabs not shown.
      const tv::Color c = text->getComponent<tv::Text>()->color;
      EXPECT_EQ(tv::Color(c.r, c.g, c.b, 1), tv::Color::white());
      EXPECT_GE(c.a, 0.6f);
    }
    EXPECT_FALSE(b->bgImage->enabled());
    const tv::Color middle = b->enemyRows[0]->getComponent<tv::Image>()->color;
    EXPECT_EQ(middle == tv::Color(0, 1, 0, 0.5f), visitedBefore);
    EXPECT_EQ(b->topRows[0]->getComponent<tv::Image>()->color, tv::Color(1, 1, 1, 0.6f));
  }
}

TEST(GridBoard, OverTheStartMenuNoBoardIsBuilt) {
  GridWorld w;
  PrefKeys::DoorTerminal.set(w.prefs(), 0);
  w.level("startMenu");
  Board* b = w.open(30);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->atStartMenu);
  EXPECT_TRUE(b->unlocked);
  EXPECT_FALSE(b->initialized);
  EXPECT_TRUE(b->allBlocks.empty());
  for (auto& icon : b->lockIcons) EXPECT_FALSE(icon->activeSelf());
}

TEST(GridBoard, InstructionsComeFromTheWordTableAndTurnWhite) {
  GridWorld w;
  PrefKeys::language.set(w.prefs(), "DE");
  Board* b = w.open();
  ASSERT_TRUE(b);
  tv::GameObject* text = w.e().find("InfoTerminal/Instructions");
  ASSERT_TRUE(text);
  const std::string s = text->getComponent<tv::Text>()->text;
  EXPECT_NE(s.find("Wische um dein Quadrat zu bewegen\n\n"), std::string::npos) << s;
  EXPECT_NE(s.find("Rote Bl"), std::string::npos) << s;
  EXPECT_EQ(b->instruction_text->text, "\nEDGE WARP FOR SPEED");
  EXPECT_EQ(b->instruction_text->color, tv::Color::white());
  for (auto& img : b->instructionGraphic_imgs) EXPECT_EQ(img->color, tv::Color::white());
}
