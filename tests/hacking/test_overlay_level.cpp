// The grid overlay over the first level, as the game runs it: no rewind may start under it, a won
// hack gives every sound back (boss sources too) without forgetting the level's past, and an
// info-station visit starts the histories afresh.
#include <gtest/gtest.h>

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"

using namespace tv::test;

namespace {

bool overlayOpen(LevelWorld& w) { return w.e().scenes().isLoaded("InfoTerminal"); }

// Stands the avatar at the first level's terminal and lets its meter reach the mini-game.
BlockStealth_parent_script* hackToBoard(LevelWorld& w, SecurityTerminal* t) {
  w.findPlayer()->transform().setPosition(t->transform()->position() + tv::Vec3(0.8f, 0.3f, 0));
  t->percentage = 98.9f;
  BlockStealth_parent_script* board = nullptr;
  for (int i = 0; i < 240 && !board; ++i) {
    w.frames(1);
    board = w.e().findObjectOfType<BlockStealth_parent_script>();
  }
  w.frames(12);  // the terminal's watcher finds the board
  return board;
}

void pressRewindKey(LevelWorld& w, bool down) {
  tv::Input* in = w.e().service<tv::Input>();
  tv::InputEvent ev;
  ev.kind = tv::InputEvent::Kind::Key;
  ev.name = "left shift";
  ev.down = down;
  in->script().push(in->frame() + 1, ev);
  w.frames(1);
}

struct Level {
  LevelWorld w;
  Input_script* hub = nullptr;
  SecurityTerminal* terminal = nullptr;
  Level() {
    EXPECT_TRUE(w.open("Level_1"));
    w.frames(10);
    hub = w.findHub();
    terminal = w.e().findObjectOfType<SecurityTerminal>();
  }
};

}  // namespace

TEST(OverlayOverLevel, TheRewindKeyDoesNothingWhileTheGridIsOpen) {
  Level l;
  ASSERT_TRUE(l.hub && l.terminal);
  ASSERT_TRUE(hackToBoard(l.w, l.terminal));
  ASSERT_TRUE(overlayOpen(l.w));
  l.hub->Full_RecallMeter();
  pressRewindKey(l.w, true);
  pressRewindKey(l.w, false);
  l.w.frames(3);
  EXPECT_FALSE(l.hub->recalling);
  EXPECT_FLOAT_EQ(l.hub->recallMeter, 1) << "the meter is kept";
  EXPECT_FLOAT_EQ(l.w.e().time().timeScale(), 0) << "the level stays frozen under the grid";
  EXPECT_TRUE(overlayOpen(l.w)) << "in a hack the rewind key does not close the overlay either";
}

TEST(OverlayOverLevel, AWonHackRestoresEverySoundAndARewindCanStillShowTheTerminalLocked) {
  Level l;
  ASSERT_TRUE(l.hub && l.terminal);
  tv::GameObject* bossObj = l.w.e().createObject("BossHum");
  tv::AudioSource* boss = bossObj->addComponent<tv::AudioSource>();
  l.hub->SetAudioSources();
  l.w.frames(60);  // a second of history with the terminal locked
  BlockStealth_parent_script* board = hackToBoard(l.w, l.terminal);
  ASSERT_TRUE(board);
  boss->pitch = 0.2f;  // slowed by the boss's own doings; the hack's pitch 0 spares it
  board->unlocked = true;
  for (int i = 0; i < 120 && overlayOpen(l.w); ++i) l.w.frames(1);
  ASSERT_FALSE(overlayOpen(l.w));
  EXPECT_TRUE(l.terminal->unlocked);
  for (tv::AudioSource* a : tv::alive(l.hub->audiosources)) EXPECT_FLOAT_EQ(a->pitch, 1) << a->gameObject()->name;
  EXPECT_FLOAT_EQ(boss->pitch, 1);

  // The past was kept: dragging the world back shows the terminal still locked.
  ASSERT_GE(l.hub->recallMeter, l.hub->recallMeterThreshold) << "a won hack fills the meter";
  l.hub->Listen_RecallButton();
  l.w.frames(2);
  ASSERT_TRUE(l.hub->recalling);
  l.hub->SetWorldSliderValue(0.8f);
  l.w.frames(2);
  EXPECT_FALSE(l.terminal->unlocked);
  l.hub->SetWorldSliderValue(1);
  l.w.frames(2);
  EXPECT_TRUE(l.terminal->unlocked);
  l.hub->ExitRecall(true);
}

TEST(OverlayOverLevel, AnInfoStationVisitStartsTheHistoriesFromNow) {
  Level l;
  ASSERT_TRUE(l.hub);
  l.w.frames(30);
  const tv::Vec3 spawn = l.hub->playerPastPositions.oldest();
  l.w.findPlayer()->transform().setPosition(spawn + tv::Vec3(-3, 0, 0));
  l.w.frames(2);
  PrefKeys::DoorTerminal.set(l.w.e().prefs(), 0);
  l.w.e().scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  for (int i = 0; i < 30 && !overlayOpen(l.w); ++i) l.w.frames(1);
  l.w.frames(5);
  ASSERT_TRUE(overlayOpen(l.w));
  const tv::Vec3 here = l.w.findPlayer()->transform().position();
  ASSERT_GT(tv::math::distance(l.hub->playerPastPositions.oldest(), here), 1) << "the past still holds the spawn";
  pressRewindKey(l.w, true);  // at a station the rewind key leaves the overlay when let go
  pressRewindKey(l.w, false);
  for (int i = 0; i < 120 && overlayOpen(l.w); ++i) l.w.frames(1);
  ASSERT_FALSE(overlayOpen(l.w));
  EXPECT_LT(tv::math::distance(l.hub->playerPastPositions.oldest(), here), 1e-3f)
      << "the past starts at the visit's end";
}
