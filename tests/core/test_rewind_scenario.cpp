// The first level played from a scripted input file, as `tovika --input` replays it: a click walks
// the avatar, the rewind key stops time, the pad scrubs the avatar slider half way back, the key
// ends the rewind and the avatar plays on from the rewound spot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "effects/CirclingTovikas_folder_script.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "story/Intro_text.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {
struct Level : tv::test::LevelWorld {
  tv::Input* input = nullptr;
  Input_script* hub = nullptr;
  CubeMover* avatar = nullptr;
  tv::GameObject* player = nullptr;
  int frame = 0;

  Level() {
    input = engine.service<tv::Input>();
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
    engine.scenes().loadScene("CombineTest");
    player = findPlayer();
    avatar = findAvatar();
    hub = findHub();
  }
  void runTo(int f) {
    while (frame < f) {
      engine.frame(1.0f / 60.0f);
      ++frame;
    }
  }
  tv::Vec3 pos() const { return player->transform().position(); }
};
}  // namespace

TEST(RewindScenario, ScriptedWalkRewindAndPlayOn) {
  Level l;
  ASSERT_TRUE(l.avatar && l.hub && l.input);
  ASSERT_TRUE(l.input->loadScriptFile(TOVIKA_FIXTURE_DIR "/play/walk_rewind.txt"));
  const tv::Vec3 start = l.pos();
  EXPECT_TRUE(l.engine.log().lines().empty() || !l.engine.log().contains("has no field"));

  l.runTo(99);
  const tv::Vec3 before = l.pos();
  const float walked = tv::math::distance(before, start);
  EXPECT_GT(walked, 3.0f) << "the click walked the avatar";
  EXPECT_FALSE(l.hub->recalling);

  l.runTo(105);
  ASSERT_TRUE(l.hub->recalling);
  EXPECT_FLOAT_EQ(l.engine.time().timeScale(), 0.0f);
  l.runTo(140);
  // A fifth of a second of full stick moved the avatar slider a tenth of the way.
  EXPECT_NEAR(l.hub->AvatarSliderValue(), 0.9f, 0.01f);
  const tv::Vec3 rewound = l.pos();
  const int f = l.hub->FrameForSlider(l.hub->AvatarSliderValue());
  EXPECT_TRUE(tv::math::approxEqual(rewound, l.hub->playerPastPositions[f]));
  // About 0.85 s back along the path: between the start and where the rewind began.
  const float back = tv::math::distance(rewound, before);
  EXPECT_GT(back, 1.5f);
  EXPECT_LT(back, walked - 0.5f);

  // The world slider scrubbed the world: the ring shows its past, the camera the whole room.
  auto* ring = l.engine.findObjectOfType<CirclingTovikas_folder_script>();
  ASSERT_TRUE(ring);
  EXPECT_TRUE(ring->isRecalling());
  EXPECT_NEAR(l.hub->WorldSliderValue(), 0.9f, 0.01f);
  EXPECT_FALSE(l.engine.findWithTag("MainCamera")->getComponent<CameraControl>()->followPlayer);

  l.runTo(152);
  EXPECT_FALSE(ring->isRecalling());
  EXPECT_TRUE(l.engine.findWithTag("MainCamera")->getComponent<CameraControl>()->followPlayer);
  EXPECT_FALSE(l.hub->recalling);
  EXPECT_FLOAT_EQ(l.engine.time().timeScale(), 1.0f);
  EXPECT_LT(l.hub->recallMeter, 0.01f) << "a rewind that moved the avatar spends the meter";
  // It plays on from where the slider left it: the pad at rest holds it there.
  l.runTo(200);
  EXPECT_LT(tv::math::distance(l.pos(), rewound), 0.3f);
  EXPECT_TRUE(l.avatar->enabled());
  EXPECT_TRUE(l.avatar->alive);
}

TEST(RewindScenario, TheBuiltGameReplaysTheSameScript) {
  const std::string cmd =
      std::string(TOVIKA_BIN_DIR) + "/tovika --headless --scene CombineTest --frames 200 --seed 1 --data-dir " +
      tv::test::outPath("data-scenario") + " --input " + TOVIKA_FIXTURE_DIR + "/play/walk_rewind.txt 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int rc = pclose(p);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("listening to recall button"), std::string::npos) << out;
  EXPECT_NE(out.find("exiting recall"), std::string::npos) << out;
  EXPECT_NE(out.find("never reached"), std::string::npos);
  EXPECT_NE(out.find("0 never reached"), std::string::npos) << "every scripted event was played";
}

TEST(RewindScenario, TheStartScreenLeadsIntoTheFirstLevel) {
  tv::test::LevelWorld level;
  tv::Engine& engine = level.engine;
  ASSERT_TRUE(engine.scenes().loadBuildList());
  engine.scenes().loadScene(0);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(engine.scenes().activeScene()->name, "startMenu");
  EXPECT_EQ(engine.prefs().getString("language"), "EN");
  // The campaign button, then the loader's play button (checkpoint 0: through the intro, which
  // goes on to the campaign's first checkpoint; its skip does so at once).
  level.playCampaignFromMenu();
  // The loading scenes bring the music up over about two seconds before they load.
  for (int i = 0; i < 400 && engine.scenes().activeScene()->name != "CombineTest"; ++i) {
    if (engine.scenes().activeScene()->name == "Intro")
      if (auto* intro = engine.findObjectOfType<Intro_text>(true)) intro->LoadFirstLevel();
    engine.frame(1.0f / 60.0f);
  }
  EXPECT_EQ(engine.scenes().activeScene()->name, "CombineTest");
  EXPECT_EQ(engine.scenes().activeScene()->buildIndex, 3);
  EXPECT_TRUE(engine.findWithTag("Player"));
}
