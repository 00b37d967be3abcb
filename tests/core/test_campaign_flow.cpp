// The first level as a player meets it: the start screen leads through the loading scene into
// the campaign, and walking on over the checkpoints streams the sections along.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "core/Scene_activateObj.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/enemySc.h"
#include "story/Intro_text.h"
#include "support/LevelWorld.h"

namespace {

struct Campaign : tv::test::LevelWorld {
  Campaign() { EXPECT_TRUE(engine.scenes().loadBuildList()); }
  bool loaded(int n) { return engine.scenes().isLoaded("split_" + std::to_string(n)); }
  // Robots and terminals stand still, so the walk is about the streaming alone.
  void frame() {
    for (enemySc* r : engine.findObjectsOfType<enemySc>()) r->setEnabled(false);
    for (SecurityTerminal* t : engine.findObjectsOfType<SecurityTerminal>()) t->setEnabled(false);
    engine.frame(tv::test::kDt);
  }
  // Walks the avatar toward a point until the saved checkpoint is `cp` (or a limit).
  int walkTo(tv::Vec3 target, int cp, int limit = 900) {
    Input_script* hub = engine.findWithTag("MainCamera")->getComponent<Input_script>();
    for (int n = 1; n <= limit; ++n) {
      hub->raycastPoint = target;
      frame();
      if (PrefKeys::combinedLoadPoint.get(engine.prefs()) == cp) return n;
    }
    return -1;
  }
};

}  // namespace

TEST(CampaignFlow, StartScreenLoadingSceneThenTheCampaignAtItsCheckpoint) {
  Campaign c;
  c.engine.scenes().loadScene(0);
  c.engine.frame(tv::test::kDt);
  ASSERT_EQ(c.engine.scenes().activeScene()->name, "startMenu");
  c.playCampaignFromMenu();
  bool sawLoading = c.engine.scenes().activeScene()->name == "loadingScreen";
  // The loading scenes bring the music up over about two seconds before they load.
  for (int i = 0; i < 400 && c.engine.scenes().activeScene()->name != "CombineTest"; ++i) {
    // Checkpoint 0 opens with the intro; its skip goes straight on to the campaign.
    if (c.engine.scenes().activeScene()->name == "Intro")
      if (auto* intro = c.engine.findObjectOfType<Intro_text>(true)) intro->LoadFirstLevel();
    c.engine.frame(tv::test::kDt);
    sawLoading = sawLoading || c.engine.scenes().activeScene()->name == "loadingScreen";
  }
  EXPECT_TRUE(sawLoading);
  EXPECT_EQ(PrefKeys::SelectedLevel.get(c.engine.prefs()), 3);
  ASSERT_EQ(c.engine.scenes().activeScene()->name, "CombineTest");
  for (int i = 0; i < 5; ++i) c.frame();
  EXPECT_TRUE(c.loaded(0));
  EXPECT_TRUE(c.loaded(1));
  EXPECT_FALSE(c.loaded(2));
  Input_script* hub = c.engine.findWithTag("MainCamera")->getComponent<Input_script>();
  int terminals = 0;
  for (RewindParticipant* p : hub->roster.InOrder(RewindCall::WorldFrame))
    terminals += dynamic_cast<SecurityTerminal*>(p) ? 1 : 0;
  EXPECT_EQ(terminals, 3) << "the rewind found the sections' terminals once they came in";
  EXPECT_FALSE(c.engine.log().contains("has no field"));
  EXPECT_TRUE(c.playPrologue()) << "a new game opens with the prologue, which hands over to play";
  for (int i = 0; i < 60; ++i) c.frame();
  EXPECT_GT(c.walkTo({20, 0, 4}, 1), 0) << "the avatar walks on the floors that came in after it";
}

TEST(CampaignFlow, WalkingOverCheckpointsStreamsTheSectionsAlong) {
  Campaign c;
  PrefKeys::playStartIfZero.set(c.engine.prefs(), 1);  // the prologue seen
  c.engine.scenes().loadScene("CombineTest");
  for (int i = 0; i < 60; ++i) c.frame();  // past the spawn frames
  ASSERT_TRUE(c.loaded(0) && c.loaded(1));
  auto sections = c.engine.findObjectsOfType<Scene_activateObj>(true);
  ASSERT_EQ(sections.size(), 3u) << "the first room, its jail, and split_1";

  ASSERT_GT(c.walkTo({20, 0, 4}, 1), 0) << "the avatar reached checkpoint 1";
  for (int i = 0; i < 10 && !c.loaded(2); ++i) c.frame();
  EXPECT_TRUE(c.loaded(2));
  EXPECT_TRUE(c.loaded(0));

  // The first zone's exit stays shut until its terminal is hacked (its grid is another test's).
  for (SecurityTerminal* t : c.engine.findObjectsOfType<SecurityTerminal>())
    if (t->gameObject()->scene() && t->gameObject()->scene()->name == "split_1") t->unlocked = true;
  ASSERT_GT(c.walkTo({50, 0, 4}, 2), 0) << "the avatar reached checkpoint 2";
  Input_script* hub = c.engine.findWithTag("MainCamera")->getComponent<Input_script>();
  for (int i = 0; i < 20 && !hub->audioSources_updated; ++i) c.frame();
  EXPECT_TRUE(hub->audioSources_updated) << "the run settled";
  EXPECT_FALSE(c.loaded(0));
  EXPECT_TRUE(c.loaded(1) && c.loaded(2) && c.loaded(3));
  CubeMover* avatar = c.engine.findWithTag("Player")->getComponent<CubeMover>();
  EXPECT_TRUE(avatar->alive);
  EXPECT_GT(avatar->transform()->position().x, 45.0f);
}
