// Security terminals in a small level built in code: the meter and its read-out, robot calls,
// the exit, the rewind histories, and the mini-game run over the real "InfoTerminal" overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CubeMover.h"
#include "core/EndGoal.h"
#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiService.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"
#include "opposition/enemySc.h"
#include "support/TerminalWorld.h"

using namespace tv::test;

namespace {

// Reads the terminal's label. A terminal without one gives "?", which fails a comparison instead
// of dereferencing null.
std::string text(SecurityTerminal* t) { return t->percentageText ? t->percentageText->text : "?"; }

}  // namespace

// Ties go to the even neighbour: 1.5 and 2.5 both show 2, and 98.5 shows 98. The read-out
// therefore reaches 99 only above 98.5, the bound the meter test below relies on.
TEST(TerminalReadout, NearestWholeNumberHalvesToEven) {
  struct Case {
    float meter;
    const char* shown;
  } cases[] = {{0, "0%"},      {0.5f, "0%"},   {1.5f, "2%"},   {2.5f, "2%"},
               {41.6f, "42%"}, {98.5f, "98%"}, {98.6f, "99%"}, {99, "99%"}};
  for (const Case& c : cases) EXPECT_EQ(SecurityTerminal::PercentText(c.meter), c.shown) << c.meter;
}

// Steps one frame at a time so that the first frame showing 99 is also the one that must set
// miniGameLoaded. A read-out of 100% is ruled out on the way, as that belongs to a won terminal.
TEST(TerminalMeter, ClimbsToNinetyNineAndOpensTheMiniGameOnTheFirstFrameShowingIt) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  w.begin();
  w.frames(2);
  w.standAt(tv::Vec3(1, 0, 0));
  w.hold(true);
  // Starts below zero so that a first read-out of 0 passes the check that it never falls.
  int lastShown = -1;
  int frames = 0;
  // The limit of 1200 frames is 20 s, well beyond the roughly 430 frames needed, so a stuck meter
  // ends the loop and fails the assertion after it.
  while (!t->miniGameLoaded && frames < 1200) {
    w.frames(1);
    ++frames;
    const int shown = SecurityTerminal::ShownPercent(t->percentage);
    EXPECT_GE(shown, lastShown) << "the read-out never falls while hacking";
    EXPECT_NE(text(t), "100%");
    lastShown = shown;
  }
  ASSERT_TRUE(t->miniGameLoaded);
  EXPECT_GT(t->percentage, 98.5f);
  EXPECT_EQ(text(t), "99%");
  // About 13.8 % a second: 99 % after roughly 7.1 s.
  EXPECT_NEAR(frames * kDt, 7.1f, 0.3f);
  // The value 1 marks the overlay as opened by a terminal hack; an info-station visit uses 0.
  EXPECT_EQ(PrefKeys::DoorTerminal.get(w.e().prefs()), 1);
  EXPECT_TRUE(t->MiniGamePending());
}

// Walks the sound commands through start, pause and resume. "resume" in place of a second "start"
// depends on the hack still counting as started while the avatar is away.
TEST(TerminalMeter, LeavingAtHalfHoldsTheMeterAndComingBackResumes) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  w.begin();
  w.frames(1);
  w.standAt(tv::Vec3(1, 0, 0));
  w.hold(true);
  w.frames(1);
  EXPECT_EQ(t->audioCommand, "start");
  EXPECT_TRUE(t->started);
  while (t->percentage < 50) w.frames(1);
  const float held = t->percentage;
  w.standAt(tv::Vec3(5, 0, 0));
  // In one second the meter would gain about 13.8 if hacking went on, so an equal value shows that
  // it neither climbs nor drains.
  w.frames(60);
  EXPECT_FLOAT_EQ(t->percentage, held);
  EXPECT_FALSE(t->unlocking);
  EXPECT_EQ(t->audioCommand, "pause");

  w.standAt(tv::Vec3(1, 0, 0));
  w.frames(1);
  // A single frame adds only about 0.23, so the comparison is with the exact value held, not with
  // 50.
  EXPECT_GT(t->percentage, held);
  EXPECT_TRUE(t->unlocking);
  EXPECT_EQ(t->audioCommand, "resume");
}

// Among free robots the nearer one is called. A robot that is hacked or helping gives way to the
// next, even to one that is farther off and, as in the first case, hacked as well.
TEST(TerminalCalls, RobotChoice) {
  struct Case {
    const char* what;
    bool hacked0, help0, hacked1, help1;
    float x1;  // robot 0 stands 4 from the terminal
    int chosen;
  } cases[] = {
      {"robot 0 hacked, robot 1 farther and hacked too", true, false, true, false, 8, 1},
      {"robot 0 free, robot 1 nearer and free", false, false, false, false, 2, 1},
      {"robot 0 free, robot 1 nearer but helping", false, false, false, true, 2, 0},
      {"robot 0 helping, robot 1 farther and free", false, true, false, false, 8, 1},
      {"robot 0 free, robot 1 farther and free", false, false, false, false, 8, 0},
  };
  for (const Case& c : cases) {
    TerminalWorld w;
    SecurityTerminal* t = w.terminal(tv::Vec3(0));
    enemySc* r0 = w.robot(tv::Vec3(4, 0, 0), "R0");
    enemySc* r1 = w.robot(tv::Vec3(c.x1, 0, 0), "R1");
    w.begin();
    w.frames(1);
    tv::GameObject* p0 = w.e().createObject("P0");
    tv::GameObject* p1 = w.e().createObject("P1");
    r0->moveTarget = {p0};
    r1->moveTarget = {p1};
    // The flags are set right before the call with no frame in between, so no robot update can
    // change them first.
    r0->hacked = c.hacked0;
    r0->helpHackedObject = c.help0;
    r1->hacked = c.hacked1;
    r1->helpHackedObject = c.help1;
    t->NotifyNearBot();
    enemySc* want = c.chosen == 0 ? r0 : r1;
    EXPECT_EQ(t->notifiedNearBot.get(), want->gameObject()) << c.what;
    EXPECT_EQ(t->nearBot.get(), want->gameObject()) << c.what;
  }
}

// The point takes the avatar's x and z and keeps its own height: with the avatar at (1, 0, 2) the
// point at (3, 0.5, 0) goes to (1, 0.5, 2). Whether the robot then heads for it depends on its
// state.
TEST(TerminalCalls, TheCalledRobotsNearestPointGoesToTheAvatar) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  enemySc* r = w.robot(tv::Vec3(4, 0, 0), "R0");
  w.begin();
  w.frames(1);
  tv::GameObject* far = w.e().createObject("Far");
  far->transform().setPosition(tv::Vec3(20, 0.5f, 0));
  tv::GameObject* near = w.e().createObject("Near");
  near->transform().setPosition(tv::Vec3(3, 0.5f, 0));
  // The near point is second in the list, so index 1 can only come from a choice by distance, not
  // from taking the first entry.
  r->moveTarget = {far, near};
  w.standAt(tv::Vec3(1, 0, 2));

  // Patrolling: it takes the moved point.
  r->detectionTimer = -1;
  r->moveTargetNum = 0;
  t->NotifyNearBot();
  EXPECT_EQ(r->moveTargetNum, 1);
  EXPECT_EQ(near->transform().position(), tv::Vec3(1, 0.5f, 2));

  // Chasing a known avatar: the point moves, the robot keeps its course.
  r->detectionTimer = 2;
  r->playerLocation_known = true;
  // Back to the far point, so that a robot wrongly sent to the moved one would show index 1.
  r->moveTargetNum = 0;
  w.standAt(tv::Vec3(-1, 0, 1));
  t->NotifyNearBot();
  EXPECT_EQ(r->moveTargetNum, 0);
  EXPECT_EQ(near->transform().position(), tv::Vec3(-1, 0.5f, 1));

  // A robot without patrol points is called without failing the terminal.
  r->moveTarget.clear();
  t->NotifyNearBot();
  EXPECT_EQ(t->notifiedNearBot.get(), r->gameObject());
}

// The exit opens when no terminal of the group is still locked. An empty group meets that at once,
// so the first hacking frame is enough although this terminal's own meter has barely begun.
TEST(TerminalExit, AnEmptyGroupOpensTheExitOnTheFirstPress) {
  TerminalWorld w;
  tv::GameObject* floor = w.e().createObject("Floor");
  SecurityTerminal* t = w.terminal(tv::Vec3(0), "SecurityTerminal", floor);
  // A tape shares the tag and is not a terminal.
  tv::GameObject* tape = w.e().createObject("Tape", &floor->transform());
  tape->tag = "Collectible";
  tv::GameObject* end = w.e().createObject("End");
  end->tag = "End";
  EndGoal* goal = end->addComponent<EndGoal>();
  w.begin();
  w.frames(1);
  EXPECT_TRUE(t->terminal_scripts.empty());
  EXPECT_EQ(t->lineCount, 10);
  w.standAt(tv::Vec3(1, 0, 0));
  w.hold(true);
  w.frames(1);
  EXPECT_TRUE(goal->unlocked);
  EXPECT_TRUE(t->endPyramidUnlocked);
}

// The tape hangs under the same section and shares the tag, so a group gathered by tag alone would
// hold four. The terminal counts itself among the three. Its lineCount is 37, against 10 for the
// empty group above.
TEST(TerminalGroup, ThreeTerminalsShareTheirGroupAndSkipTapes) {
  TerminalWorld w;
  SecurityTerminal* a = w.terminal(tv::Vec3(0), "SecurityA");
  w.terminal(tv::Vec3(6, 0, 0), "SecurityB");
  w.terminal(tv::Vec3(12, 0, 0), "SecurityC");
  tv::GameObject* tape = w.e().createObject("Tape", &w.section->transform());
  tape->tag = "Collectible";
  w.begin();
  w.frames(1);
  EXPECT_EQ(a->terminal_scripts.size(), 3u);
  EXPECT_EQ(a->lineCount, 37);
}

TEST(TerminalRewind, ResetPastFramesZeroFillsAndRecallShowsThePast) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  w.begin();
  w.frames(1);
  // All three values differ from zero and false, so the checks after the reset cannot pass on
  // leftovers. Five frames are run to get them into the histories first.
  t->percentage = 60;
  t->unlocked = true;
  t->miniGameLoaded = true;
  w.frames(5);
  EXPECT_FLOAT_EQ(t->pastPercentages.newest(), 60);
  t->ResetPastFrames();
  const int last = t->pastPercentages.length() - 1;
  // Index 0 is the oldest frame and length - 1 the newest. Checking both ends shows that the reset
  // filled the buffer rather than just adding an entry.
  for (int i : {0, last}) {
    t->InitiateRecall(i);
    EXPECT_FALSE(t->unlocked);
    EXPECT_FALSE(t->miniGameLoaded);
    EXPECT_FLOAT_EQ(t->percentage, 0);
    EXPECT_EQ(text(t), "0%");
  }
  t->ExitRecall();
  EXPECT_FALSE(t->recalling);
}

// A meter of 99.7 rounds to 100 while the terminal is still locked. Recalling that frame must not
// show a locked terminal at 100%, so the meter is brought back as 0.
TEST(TerminalRewind, AMeterOfAHundredRecalledAsLockedReadsZero) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  w.begin();
  w.frames(1);
  t->percentage = 99.7f;  // stands for a hundred, not yet won
  w.frames(2);
  t->InitiateRecall(t->pastPercentages.length() - 1);
  EXPECT_FLOAT_EQ(t->percentage, 0);
  EXPECT_EQ(text(t), "0%");
}

// ---------------------------------------------------------------------------------------------
// The mini-game run

namespace {
// Hacks the terminal up to its mini-game and waits for the board.
BlockStealth_parent_script* hackToBoard(TerminalWorld& w, SecurityTerminal* t) {
  w.standAt(t->transform()->position() + tv::Vec3(1, 0, 0));
  w.hold(true);
  for (int i = 0; i < 1200 && !t->miniGameLoaded; ++i) w.frames(1);
  w.hold(false);  // time stops: the input lets go
  EXPECT_TRUE(t->miniGameLoaded);
  BlockStealth_parent_script* b = w.waitForBoard();
  // Ten frames are about 0.167 s, enough for the 0.1 s pause and one further look. Without them a
  // test could set the board's result before the terminal is watching.
  w.frames(10);  // the terminal looks for the board every 1/60 s after a 0.1 s pause
  return b;
}
}  // namespace

// The loss is set on the board directly, without playing. The terminal has to notice it, show it
// for a while, close the overlay, and only then start time again and clear its own state.
TEST(TerminalMiniGame, ACaptureFlashesRedClosesTheOverlayRelocksAndCostsPerfectHacking) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  tv::GameObject* doorObj = w.e().createObject("ExitDoor");
  doorScript* door = doorObj->addComponent<doorScript>();
  w.begin();
  w.frames(1);
  BlockStealth_parent_script* board = hackToBoard(w, t);
  ASSERT_TRUE(board);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 0);
  EXPECT_EQ(w.overlays(), 1);

  board->killed = true;
  w.frames(30);  // half a second: still showing the loss
  // The overlay must outlast this first half second, otherwise the player would not see why the
  // hack failed.
  EXPECT_EQ(w.overlays(), 1);
  EXPECT_TRUE(t->miniGameLoaded);
  w.frames(100);  // the overlay's closing sequence: camera slide, un-blur, scale-down
  EXPECT_EQ(w.overlays(), 0);
  EXPECT_FALSE(t->miniGameLoaded);
  EXPECT_FALSE(t->unlocked);
  EXPECT_FLOAT_EQ(t->percentage, 0);
  // With started cleared, the next hack begins with the start sound instead of resuming.
  EXPECT_FALSE(t->started);
  EXPECT_FALSE(door->perfectHacking);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1);

  // The next hack starts over from nothing, with the start sound.
  w.standAt(tv::Vec3(1, 0, 0));
  w.hold(true);
  w.frames(1);
  EXPECT_TRUE(t->started);
  // One frame adds about 0.23, so a value under 1 shows that the meter began again from 0 and did
  // not go on from 99.
  EXPECT_LT(t->percentage, 1);
}

// The second terminal stands 20 away, out of the hack's reach, and is unlocked by hand, so the
// first is the only one left holding the exit shut.
TEST(TerminalMiniGame, AWinOnTheLastLockedTerminalOpensTheExitThatFrame) {
  TerminalWorld w;
  SecurityTerminal* a = w.terminal(tv::Vec3(0), "SecurityA");
  SecurityTerminal* b = w.terminal(tv::Vec3(20, 0, 0), "SecurityB");
  tv::GameObject* end = w.e().createObject("End");
  end->tag = "End";
  EndGoal* goal = end->addComponent<EndGoal>();
  w.begin();
  w.frames(1);
  b->unlocked = true;  // won earlier
  BlockStealth_parent_script* board = hackToBoard(w, a);
  ASSERT_TRUE(board);
  // One terminal of the two is open already; the exit must still wait for the other.
  EXPECT_FALSE(goal->unlocked);

  board->unlocked = true;
  w.frames(1);
  EXPECT_TRUE(a->unlocked);
  EXPECT_TRUE(goal->unlocked);
  EXPECT_EQ(text(a), "100%");
  EXPECT_FLOAT_EQ(a->percentage, 100);
  // The win has to be in the history on the frame it happens, or a rewind to the latest frame
  // would show the terminal locked.
  EXPECT_EQ(a->pastUnlockedBools.newest(), 1);
  EXPECT_TRUE(w.e().log().contains("when is blockscript finished"));
  EXPECT_FALSE(a->MiniGamePending());
  w.frames(90);  // the overlay's closing sequence
  EXPECT_EQ(w.overlays(), 0);
  // A rewind to the latest frame shows it won.
  a->InitiateRecall(a->pastPercentages.length() - 1);
  // This frame was recorded as unlocked, so its 100 is kept, unlike the locked meter that is
  // recalled as 0.
  EXPECT_TRUE(a->unlocked);
  EXPECT_EQ(text(a), "100%");
  a->ExitRecall();
}

// The rewind clears miniGameLoaded while the overlay asked for earlier may still be on its way.
// The meter still stands at the opening mark, so the next hacking frame has every reason to ask
// for another.
TEST(TerminalMiniGame, ARewindWhileLoadingNeverOpensASecondOverlay) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  w.begin();
  w.frames(1);
  w.standAt(tv::Vec3(1, 0, 0));
  w.hold(true);
  for (int i = 0; i < 1200 && !t->miniGameLoaded; ++i) w.frames(1);
  ASSERT_TRUE(t->miniGameLoaded);
  // A rewind to a recent frame: the meter still shows 99 % but no mini-game is recorded.
  t->InitiateRecall(t->pastPercentages.length() - 2);
  EXPECT_FALSE(t->miniGameLoaded);
  t->ExitRecall();
  // Input held and time running again: exactly the conditions under which the terminal would open
  // its mini-game.
  w.hold(true);
  w.e().time().setTimeScale(1);
  w.frames(3);
  ASSERT_TRUE(w.waitForBoard());
  // Half a second more, so that a second overlay loaded late would be counted too.
  w.frames(30);
  EXPECT_EQ(w.overlays(), 1);
  // Closing the overlay early (Escape) relocks.
  if (tv::Scene* s = w.e().scenes().sceneByName("InfoTerminal")) w.e().scenes().unloadSceneAsync(s);
  w.frames(5);
  EXPECT_EQ(w.overlays(), 0);
  // The overlay went away with neither a win nor a loss set on the board, and the terminal still
  // has to drop its waiting state.
  EXPECT_FALSE(t->miniGameLoaded);
  EXPECT_FALSE(t->MiniGamePending());
}
