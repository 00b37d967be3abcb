// The generated campaign sections crossed as a player would: from the section's checkpoint, the
// avatar steered only through the keys' axes of the scripted input, the terminals hacked by
// holding the hack button and winning the grid with arrow keys, the patrols waited out, out
// through the exit door. The steps come from the walk script beside the section's source. The
// naive walk straight for the exit is caught and the restart puts the avatar back on the
// checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "support/LevelWorld.h"
#include "support/SectionRun.h"

using tv::test::SectionRun;

class CampaignSection : public ::testing::TestWithParam<int> {};

TEST_P(CampaignSection, TheWalkScriptCrossesItAndTheZoneIsSaved) {
  const int n = GetParam();
  SectionRun run(n);
  ASSERT_TRUE(run.engine.scenes().isLoaded("split_" + std::to_string(n)));
  const std::string failed = run.play();
  EXPECT_EQ(failed, "");
  run.step(30);
  EXPECT_EQ(run.deaths, 0);
  tv::Preferences& prefs = run.engine.prefs();
  EXPECT_EQ(PrefKeys::zoneEscaped(n).get(prefs), 1);
  EXPECT_EQ(PrefKeys::zoneUndetected(n).get(prefs), 1) << "the patrols never saw the avatar";
  EXPECT_EQ(PrefKeys::zoneNoRewind(n).get(prefs), 1);
  EXPECT_EQ(PrefKeys::zonePerfectHacking(n).get(prefs), 1) << "every grid was won without a capture";
  EXPECT_GT(PrefKeys::zoneTime(n).get(prefs), 0.0f);
}

TEST_P(CampaignSection, TheNaiveWalkForTheExitIsCaughtAndRestartsAtTheCheckpoint) {
  const int n = GetParam();
  SectionRun run(n);
  tv::GameObject* cp = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(n));
  ASSERT_TRUE(cp);
  const tv::Vec3 checkpoint = cp->transform().position();
  EXPECT_LT(std::hypot(run.at().x - checkpoint.x, run.at().z - checkpoint.z), 1.0f) << "the run starts on it";
  const std::string zone = "Scene_" + std::to_string(n) + "/Zone_" + std::to_string(n);
  tv::GameObject* exitGate = run.engine.find(zone + "/Exit/ExitGate");
  ASSERT_TRUE(exitGate);
  const tv::Vec3 out = exitGate->transform().position() + tv::Vec3(2.4f, 0, 0);
  run.walk(out.x, out.z, 60 * 60);
  for (int i = 0; i < 60 * 60 && !run.deaths; ++i) run.step();
  ASSERT_GE(run.deaths, 1) << "the straight walk was never caught";
  for (int i = 0; i < 600 && !run.findAvatar()->alive; ++i) run.step();
  run.step(30);
  EXPECT_TRUE(run.findAvatar()->alive);
  EXPECT_LT(std::hypot(run.at().x - checkpoint.x, run.at().z - checkpoint.z), 1.0f) << "back on the checkpoint";
  EXPECT_EQ(PrefKeys::zoneEscaped(n).get(run.engine.prefs()), 0) << "a caught avatar never leaves the zone";
  EXPECT_FALSE(PrefKeys::zoneTime(n).exists(run.engine.prefs()));
}

// The committed sections are what their sources give, and the tool refuses broken sources.
TEST(CampaignSources, TheScenesMatchTheirSourcesAndTheChecksHold) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
  const std::string tool = std::string(TOVIKA_ASSET_DIR) + "/../tools/campaign/";
  EXPECT_EQ(std::system(("python3 " + tool + "make_sections.py --check").c_str()), 0)
      << "a section scene drifted from its source: run tools/campaign/make_sections.py";
  EXPECT_EQ(std::system(("python3 -m unittest discover -s " + tool + " -p 'test_*.py' 2> /dev/null").c_str()), 0)
      << "run python3 -m unittest discover -s tools/campaign -p 'test_*.py' to see which check failed";
}

// Each generated section drawn offscreen from the spot its walk script's "shot" line names, for a
// look at the layout.
TEST_P(CampaignSection, AsTheCameraSeesIt) {
  const int n = GetParam();
  tv::Vec3 at(0, 0.3f, 0);
  if (!tv::test::shotSpot(n, at)) GTEST_SKIP() << "split_" << n << ".walk names no shot spot";
  const std::string failed = tv::test::shootSection(n, at, "campaign_split_" + std::to_string(n) + ".png");
  if (failed.rfind("skip:", 0) == 0) GTEST_SKIP() << failed;
  EXPECT_EQ(failed, "");
}

// Every section with a walk script beside its source.
INSTANTIATE_TEST_SUITE_P(Generated, CampaignSection, ::testing::ValuesIn(tv::test::walkSections()));
