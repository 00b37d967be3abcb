// The campaign crossed whole, as a player would: a new game begun from the start menu's buttons,
// then every section by its walk script (tools/campaign/sections/split_N.walk) with the streaming
// bringing the sections in and out, to the boss arena's entrance. The hand-laid sections 0..5 are
// also crossed one at a time from their checkpoints, which points at the one that broke.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "core/PrefKeys.h"
#include "engine/scene/SceneManager.h"
#include "support/CampaignCrossing.h"

using tv::test::CampaignCrossing;

class HandLaidSection : public ::testing::TestWithParam<int> {};

TEST_P(HandLaidSection, ItsWalkScriptCrossesItOntoTheNextCheckpoint) {
  const int n = GetParam();
  CampaignCrossing run;
  ASSERT_EQ(run.startAt(n), "");
  EXPECT_EQ(run.cross(n), "");
  EXPECT_EQ(run.deaths, 0);
}

// The straight walk for the next checkpoint, past the patrol, the turrets' or the mirror room's
// beams or the drones that guard the way, or held at the first zone's shut exit until its patrol
// comes round, is caught, and the restart puts the avatar back on the section's checkpoint.
class HandLaidGuarded : public ::testing::TestWithParam<int> {};

TEST_P(HandLaidGuarded, TheNaiveWalkForTheNextCheckpointIsCaughtAndRestartsThere) {
  const int n = GetParam();
  CampaignCrossing run;
  ASSERT_EQ(run.startAt(n), "");
  tv::GameObject* cp = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(n));
  tv::GameObject* next = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(n + 1));
  ASSERT_TRUE(cp && next);
  const tv::Vec3 checkpoint = cp->transform().position(), goal = next->transform().position();
  EXPECT_FALSE(run.walk(goal.x, goal.z, 60 * 60)) << "the straight walk reached checkpoint " << n + 1;
  for (int i = 0; i < 60 * 60 && !run.deaths; ++i) run.step();
  ASSERT_GE(run.deaths, 1) << "the straight walk was never caught";
  for (int i = 0; i < 600 && !run.findAvatar()->alive; ++i) run.step();
  run.step(30);
  EXPECT_TRUE(run.findAvatar()->alive);
  EXPECT_LT(std::hypot(run.at().x - checkpoint.x, run.at().z - checkpoint.z), 1.0f) << "back on the checkpoint";
}

INSTANTIATE_TEST_SUITE_P(Campaign, HandLaidGuarded, ::testing::Range(0, 6));

INSTANTIATE_TEST_SUITE_P(Campaign, HandLaidSection, ::testing::Range(0, 6));

// Under the address sanitizer the whole run takes four to five minutes, at the edge of the suite's
// time limit per test; its sections are crossed there one at a time by the tests above.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIKA_CROSSING_UNDER_ASAN 1
#endif
#endif

TEST(CampaignCrossing, ANewGameFromTheMenuCrossesEverySectionToTheBossArena) {
#ifdef TOVIKA_CROSSING_UNDER_ASAN
  GTEST_SKIP() << "the whole campaign outlasts the sanitizer run's time limit";
#endif
  CampaignCrossing run;
  ASSERT_EQ(run.newGame(), "");
  int crossed = 0;
  for (int n = 0; n <= CampaignCrossing::kLastSection; ++n) {
    const std::string why = run.missing(n);
    if (!why.empty()) {
      ADD_FAILURE() << "the crossing stops at section " << n << " after sections 0.." << n - 1 << ": " << why;
      break;
    }
    const std::string failed = run.cross(n);
    if (!failed.empty()) {
      ADD_FAILURE() << "after sections 0.." << n - 1 << ": " << failed;
      break;
    }
    crossed = n + 1;
  }
  // A catch sends the avatar back to its checkpoint and the section is played again, as a player
  // would (counted in retries); no other death.
  EXPECT_EQ(run.deaths, 0);
  std::cout << "crossed " << crossed << " sections, " << run.retries << " started again after a catch\n";
  if (crossed <= CampaignCrossing::kLastSection) return;
  EXPECT_TRUE(run.settledAt(28)) << "at the arena's entrance, its checkpoint saved";
  EXPECT_TRUE(run.engine.scenes().isLoaded("split_28"));
}

// The sections a player remembers, drawn: the jail (0), the first terminal (1), the mirrors (4),
// the drones (5) from the spots their walk scripts name, and the boss arena (28) from inside its
// ring.
class CrossingShot : public ::testing::TestWithParam<int> {};

TEST_P(CrossingShot, AsTheCameraSeesIt) {
  const int n = GetParam();
  tv::Vec3 at(1640, 0.3f, -101);
  if (n != 28) {
    ASSERT_TRUE(tv::test::shotSpot(n, at)) << "split_" << n << ".walk names its shot spot";
  }
  const std::string failed = tv::test::shootSection(n, at, "crossing_split_" + std::to_string(n) + ".png");
  if (failed.rfind("skip:", 0) == 0) GTEST_SKIP() << failed;
  EXPECT_EQ(failed, "");
}

INSTANTIATE_TEST_SUITE_P(Campaign, CrossingShot, ::testing::Values(0, 1, 4, 5, 28));

// The drones' room crossed on other rounds than its own test's (the engine's random stream seeded
// differently, as the whole crossing meets it after the sections before): never caught, never
// seen by a drone.
class DroneRoomRounds : public ::testing::TestWithParam<int> {};

TEST_P(DroneRoomRounds, ItsWalkCrossesItOnOtherRounds) {
  tv::EngineOptions o;
  o.seed = static_cast<uint64_t>(GetParam());
  CampaignCrossing run(o);
  ASSERT_EQ(run.startAt(5), "");
  EXPECT_EQ(run.cross(5), "");
  EXPECT_EQ(run.deaths, 0);
  EXPECT_EQ(run.retries, 0) << "caught on this round and crossed on a later try";
}

INSTANTIATE_TEST_SUITE_P(Campaign, DroneRoomRounds, ::testing::Range(1, 17));
