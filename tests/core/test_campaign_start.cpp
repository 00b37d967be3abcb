// The campaign as a player starts it: a new game's prologue in its slow time, a continue further on
// without it, the music from the start menu through the loading scene, the sections in before the
// avatar stands on them, a restart that is not caught at once, and the first rewind after a start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "opposition/enemySc.h"
#include "story/MetatronParent.h"
#include "story/start_script.h"
#include "support/LevelWorld.h"

namespace {

tv::EngineOptions seeded() {
  tv::EngineOptions o;
  o.seed = 1;
  return o;
}

struct Start : tv::test::LevelWorld {
  Start() : LevelWorld(seeded()) { EXPECT_TRUE(engine.scenes().loadBuildList()); }

  std::string active() { return engine.scenes().activeScene() ? engine.scenes().activeScene()->name : ""; }

  // The save as the start menu leaves it for a new game (or a continue at `cp`).
  void saved(int cp) {
    PrefKeys::combinedLoadPoint.set(engine.prefs(), cp);
    PrefKeys::playStartIfZero.set(engine.prefs(), 0);
  }
  // A game continued at `cp` after the prologue was seen.
  void continued(int cp) {
    PrefKeys::combinedLoadPoint.set(engine.prefs(), cp);
    PrefKeys::playStartIfZero.set(engine.prefs(), 1);
  }
  // The way the intro and the menu go on to the campaign: the loading scene with the campaign as
  // its target. Frames until the campaign is the active scene; false if it never came.
  bool throughLoading() {
    PrefKeys::SelectedLevel.set(engine.prefs(), 3);
    engine.scenes().loadScene("loadingScreen");
    for (int i = 0; i < 600 && active() != "CombineTest"; ++i) frames(1);
    return active() == "CombineTest";
  }
  bool seen() {
    CubeMover* avatar = findAvatar();
    return avatar && avatar->detected;
  }
};

}  // namespace

// A new game left standing: the prologue holds time at a tenth, so nothing catches up with the
// avatar meanwhile, and the figure gathers by itself after ten real seconds.
TEST(CampaignStart, ANewGameLeftStandingIsNotSeenWhileThePrologueGathersOnItsOwn) {
  Start s;
  s.saved(0);
  ASSERT_TRUE(s.throughLoading());
  auto* figure = s.engine.findObjectOfType<MetatronParent>();
  ASSERT_TRUE(figure) << "a new game opens with the prologue";
  int gathering = -1, inPlace = -1;
  for (int f = 1; f <= 900 && inPlace < 0; ++f) {
    s.frames(1);
    if (f <= 600) {
      ASSERT_FALSE(s.seen()) << "seen at frame " << f;
      ASSERT_NEAR(s.engine.time().timeScale(), 0.1f, 1e-6f) << "frame " << f;
    }
    if (gathering < 0 && figure->dotPosLerpValue > 0) gathering = f;
    if (inPlace < 0 && figure->dotPosLerpValue >= 1) inPlace = f;
  }
  EXPECT_NEAR(gathering, 600, 12);
  EXPECT_NEAR(inPlace - gathering, 80, 4);
}

TEST(CampaignStart, HeldFromTheStartThePrologueFigureIsInPlaceAfterEightyFrames) {
  Start s;
  s.saved(0);
  ASSERT_TRUE(s.throughLoading());
  auto* figure = s.engine.findObjectOfType<MetatronParent>();
  ASSERT_TRUE(figure);
  tv::Input* in = s.engine.service<tv::Input>();
  in->script().mouseButton(s.engine.time().frameCount() + 1, 0, true);
  int inPlace = -1;
  for (int f = 1; f <= 200 && inPlace < 0; ++f) {
    s.frames(1);
    if (figure->dotPosLerpValue >= 1) inPlace = f;
  }
  // The prologue's first frame runs before its slow time begins, worth ten slowed ones.
  EXPECT_GE(inPlace, 70);
  EXPECT_LE(inPlace, 82);
}

// The prologue opens the campaign at its first checkpoint only; a continue further on plays at
// once, at full speed, whatever the menu wrote into "playStartIfZero".
TEST(CampaignStart, OnlyTheFirstCheckpointOpensWithThePrologue) {
  for (int cp : {0, 1}) {
    Start s;
    s.saved(cp);
    ASSERT_TRUE(s.throughLoading()) << cp;
    s.frames(60);
    auto* prologue = s.engine.findObjectOfType<start_script>(true);
    ASSERT_TRUE(prologue) << "split_0 is in at checkpoint " << cp;
    EXPECT_EQ(prologue->gameObject()->activeSelf(), cp == 0) << cp;
    EXPECT_NEAR(s.engine.time().timeScale(), cp == 0 ? 0.1f : 1.0f, 1e-6f) << cp;
  }
}

// The sections of the saved checkpoint land with the base scene, before the avatar is placed on
// them, whether the campaign is opened at once or through the loading scene.
TEST(CampaignStart, TheSectionsLandWithTheCampaignOnBothPaths) {
  for (bool loading : {false, true}) {
    Start s;
    s.continued(3);
    if (loading)
      ASSERT_TRUE(s.throughLoading());
    else
      ASSERT_TRUE(s.open());
    s.frames(30);
    EXPECT_TRUE(s.engine.log().contains("is current scene loaded? - True")) << (loading ? "loading" : "direct");
    EXPECT_FALSE(s.engine.log().contains("not on the nav mesh")) << (loading ? "loading" : "direct");
  }
}

// A saved checkpoint past the last one spawns on the last, and the sections around it are the
// ones loaded; its entry then saves it.
TEST(CampaignStart, ASavedCheckpointPastTheLastLoadsTheLastOnesSections) {
  Start s;
  s.continued(40);
  ASSERT_TRUE(s.throughLoading());
  s.frames(60);
  auto scenes = LevelScenes::of(s.engine);
  EXPECT_TRUE(scenes->isLoaded("split_27") && scenes->isLoaded("split_28"));
  EXPECT_FALSE(scenes->isLoaded("split_39"));
  EXPECT_FALSE(s.engine.log().contains("not on the nav mesh"));
  tv::GameObject* last = s.engine.find("CheckpointSys/Checkpoint_28");
  ASSERT_TRUE(last);
  const tv::Vec3 at = s.findPlayer()->transform().position(), cp = last->transform().position();
  EXPECT_LT(std::hypot(at.x - cp.x, at.z - cp.z), 1.0f);
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(s.engine.prefs()), 28);
}

// The start menu's music object goes on into the loading scene, which brings it up to the saved
// music volume before the campaign; the campaign's own music object gives way to it.
TEST(CampaignStart, TheMenusMusicRisesThroughTheLoadingSceneAndStaysTheOne) {
  Start s;
  s.saved(1);
  PrefKeys::loadPoint_high.set(s.engine.prefs(), 1);
  s.engine.scenes().loadScene(0);
  s.frames(1);
  ASSERT_EQ(s.active(), "startMenu");
  tv::Ref<tv::GameObject> music = s.engine.findWithTag("BGM");
  ASSERT_TRUE(music) << "the start menu has its music object";
  const float volume = PrefKeys::BGM_volume.get(s.engine.prefs());
  ASSERT_GT(volume, 0);
  s.playCampaignFromMenu();
  int loadingFrames = 0;
  float first = -1, last = -1;
  for (int i = 0; i < 600 && s.active() != "CombineTest"; ++i) {
    if (s.active() == "loadingScreen") {
      ASSERT_TRUE(music) << "the music survived into the loading scene";
      const float v = music->getComponent<tv::AudioSource>()->volume;
      if (first < 0) first = v;
      last = v;
      ++loadingFrames;
    }
    s.frames(1);
  }
  ASSERT_EQ(s.active(), "CombineTest");
  EXPECT_NEAR(loadingFrames, 120, 10) << "the rise lasts about two seconds";
  EXPECT_LT(first, 0.05f);
  EXPECT_NEAR(last, volume, 0.02f);
  s.frames(5);
  EXPECT_EQ(s.engine.findAllWithTag("BGM").size(), 1u);
  EXPECT_TRUE(music) << "the music the menu started is the one kept";
}

// A restart while the player stands still on a checkpoint (after a catch, or asked for when none
// came): the robots re-form on their spawn points as the sections laid them, wherever a terminal's
// call had moved one meanwhile, and none sees the avatar in the first three seconds.
class RestartAt : public ::testing::TestWithParam<int> {};

TEST_P(RestartAt, StandingStillIsNotSeenInTheFirstThreeSeconds) {
  const int cp = GetParam();
  Start s;
  s.continued(cp);
  ASSERT_TRUE(s.open());
  CubeMover* avatar = s.findAvatar();
  Input_script* hub = s.findHub();
  ASSERT_TRUE(avatar && hub);
  struct Spawn {
    tv::Ref<tv::GameObject> point;
    tv::Vec3 laid;
  };
  std::vector<Spawn> spawns;
  for (enemySc* r : s.engine.findObjectsOfType<enemySc>(true))
    if (tv::Transform* holder = r->transform()->parent())
      for (int i = 1; i <= 2 && i < holder->childCount(); ++i)
        spawns.push_back({holder->child(i)->gameObject(), holder->child(i)->position()});
  // Each robot re-forms on either of its two spawn points: two rounds.
  for (int round = 1; round <= 2; ++round) {
    // Left standing, a terminal beside the checkpoint may be hacked on its own and call a robot.
    for (int f = 0; f < 1200 && avatar->alive; ++f) s.frames(1);
    hub->RestartLevel();
    ASSERT_TRUE(avatar->alive);
    for (const Spawn& sp : spawns)
      if (sp.point)
        EXPECT_LT(tv::math::distance(sp.point->transform().position(), sp.laid), 1e-3f)
            << sp.point->transform().parent()->gameObject()->name << "/" << sp.point->name << " at checkpoint " << cp;
    for (int f = 1; f <= 180; ++f) {
      s.frames(1);
      ASSERT_FALSE(s.seen()) << "seen " << f << " frames after re-forming (round " << round << ") at checkpoint " << cp;
      ASSERT_TRUE(avatar->alive) << "caught " << f << " frames after re-forming (round " << round << ") at checkpoint "
                                 << cp;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, RestartAt, ::testing::Range(0, 29));

// The first rewind after a start at a checkpoint takes the robots of the sections loaded at
// start: the world slider puts each where it stood then.
class FirstRewindAt : public ::testing::TestWithParam<int> {};

TEST_P(FirstRewindAt, TheWorldSliderPutsEachRobotWhereItStood) {
  const int cp = GetParam();
  Start s;
  s.continued(cp);
  ASSERT_TRUE(s.throughLoading());
  s.frames(60);
  struct Seen {
    tv::Ref<enemySc> robot;
    tv::Vec3 then;
  };
  std::vector<Seen> robots;
  for (enemySc* r : s.engine.findObjectsOfType<enemySc>()) robots.push_back({r, r->transform()->position()});
  ASSERT_FALSE(robots.empty());
  constexpr int kBack = 120;
  s.frames(kBack);
  int moved = 0;
  for (const Seen& r : robots) moved += r.robot && tv::math::distance(r.robot->transform()->position(), r.then) > 0.5f;
  ASSERT_GT(moved, 0) << "a robot walked on meanwhile";
  Input_script* hub = s.findHub();
  ASSERT_TRUE(hub);
  hub->recallMeter = 1;
  hub->Listen_RecallButton();
  s.frames(1);
  ASSERT_TRUE(hub->recalling);
  const int newest = hub->FrameForSlider(1);
  hub->SetWorldSliderValue(static_cast<float>(newest - kBack) / static_cast<float>(newest));
  s.frames(2);
  for (const Seen& r : robots) {
    ASSERT_TRUE(r.robot);
    const tv::Vec3 now = r.robot->transform()->position();
    EXPECT_LT(tv::math::distance(now, r.then), 0.15f) << r.robot->gameObject()->name << " at checkpoint " << cp;
  }
  hub->ExitRecall(true);
  s.frames(1);
  EXPECT_TRUE(s.engine.log().contains("agent exiting recall"));
}

INSTANTIATE_TEST_SUITE_P(Campaign, FirstRewindAt, ::testing::Values(2, 5, 10));
