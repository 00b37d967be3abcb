// The scenes that place the drones, the police rider, the jail, the chase and the grid walker,
// loaded as the game loads them.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/scene/SceneManager.h"
#include "opposition/BossChase_Trigger.h"
#include "opposition/Boss_Script.h"
#include "opposition/PathRequestManager.h"
#include "opposition/Unit.h"
#include "opposition/drone_enemy.h"
#include "opposition/jail_scene_robot_angle_lock.h"
#include "opposition/memory_object_Float.h"
#include "opposition/police_neck_script.h"
#include "support/LevelWorld.h"

using tv::test::LevelWorld;

namespace {
// Nothing in the scene failed to bind.
void expectCleanLoad(LevelWorld& w) {
  // Scans the log gathered so far, so call it at the end of a test, once the frames that could log
  // something have run. These are EXPECTs, so one run reports each offending line in full.
  for (const std::string& line : w.e().log().lines()) {
    EXPECT_EQ(line.find("unknown component"), std::string::npos) << line;
    EXPECT_EQ(line.find("no template"), std::string::npos) << line;
    EXPECT_EQ(line.find("names no"), std::string::npos) << line;
    // This phrase and the next are what a drone logs when it lacks patrol points or a pair of
    // doors. It then hovers or skips the chase without failing, so the log gives it away.
    EXPECT_EQ(line.find("fewer than two"), std::string::npos) << line;
    EXPECT_EQ(line.find("never chases"), std::string::npos) << line;
  }
}
}  // namespace

TEST(DroneScenes, TheDroneZoneHoldsTwoPatrollingDronesBetweenItsDoorsARiderAndAWalker) {
  LevelWorld w;
  // Set before the level opens, because the stored load point decides which section comes up; 5
  // gives split_5, asserted below.
  PrefKeys::combinedLoadPoint.set(w.e().prefs(), 5);
  ASSERT_TRUE(w.open());
  w.frames(10);
  ASSERT_TRUE(w.e().scenes().isLoaded("split_5"));
  auto drones = w.e().componentsWithTag<drone_enemy>("Drone");
  ASSERT_EQ(drones.size(), 2u);
  for (drone_enemy* d : drones) {
    EXPECT_GE(d->moveTarget.size(), 2u);
    EXPECT_TRUE(d->chaseRange);
    // Both drones must settle on the same pair of doors, 29 units apart. A door picked from a
    // neighbouring section would show up here as a different x.
    EXPECT_NEAR(d->door_entry_xPos, 140.5f, 1e-3f);
    EXPECT_NEAR(d->door_exit_xPos, 169.5f, 1e-3f);
  }
  auto* neck = w.e().findObjectOfType<police_neck_script>();
  ASSERT_TRUE(neck);
  EXPECT_TRUE(neck->hookToEnemySc);
  Unit* cart = w.e().findObjectOfType<Unit>();
  ASSERT_TRUE(cart);
  // Nothing in the game gives a unit a destination: it asks for the way to where it stands,
  // every frame, and the queue keeps answering.
  const tv::Vec3 cartFrom = cart->transform()->position();
  ASSERT_TRUE(PathRequestManager::instance);
  size_t most = 0;
  for (int i = 0; i < 120; ++i) {
    w.frames(1);
    // Sampled after each frame, so this is the peak backlog left over, not the number of requests
    // made. If one request a frame went unanswered, it would climb to about 120.
    most = std::max(most, PathRequestManager::instance->queued());
  }
  EXPECT_LE(most, 1u);
  EXPECT_TRUE(tv::math::approxEqual(cart->transform()->position(), cartFrom));
  expectCleanLoad(w);
}

TEST(DroneScenes, TheFirstSectionHoldsTheJailWithItsRobotAndCheckpointMove) {
  LevelWorld w;
  ASSERT_TRUE(w.open());
  w.frames(5);
  auto* lock = w.e().findObjectOfType<jail_scene_robot_angle_lock>(true);
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->enemyScript);
  EXPECT_TRUE(lock->beginningCheckpoint_t);
  EXPECT_GT(lock->playerPos_moveCheckpoint.x, jail_scene_robot_angle_lock::kWindowMaxX);
  expectCleanLoad(w);
}

TEST(DroneScenes, TheMemoryLevelRaisesItsChaseBossAndItsFurnitureFloatsOff) {
  LevelWorld w;
  ASSERT_TRUE(w.open("memory_chase"));
  // With one float handed out a frame, 30 frames leave room for the ten or more pieces expected
  // below; five frames would not.
  w.frames(30);
  auto* trigger = w.e().findObjectOfType<BossChase_Trigger>();
  ASSERT_TRUE(trigger);
  auto pieces = w.e().findObjectsOfType<memory_object_Float>();
  EXPECT_GE(pieces.size(), 10u) << "the section gives each piece its float, one a frame";
  tv::GameObject* player = w.findPlayer();
  ASSERT_TRUE(player);
  player->transform().setPosition(tv::Vec3(52, 0.3f, -4));  // into the trigger
  w.frames(5);
  ASSERT_TRUE(trigger->fired());
  w.frames(300);
  EXPECT_TRUE(trigger->risen());
  int floating = 0;
  // Searches again instead of reusing the earlier list, so pieces given their float since then
  // count too. Each bool adds 0 or 1.
  for (memory_object_Float* f : w.e().findObjectsOfType<memory_object_Float>()) floating += f->floating;
  EXPECT_GT(floating, 0);
  expectCleanLoad(w);
}

// The generated sections' drones (tools/campaign/kinds/drones.py): each patrols resolved points
// and glides between its own zone's two doors, whichever neighbours are loaded beside it.
TEST(DroneScenes, TheCampaignsDronesPatrolTheirOwnZonesDoorsToDoors) {
  // Each pass builds a fresh world, so log lines from one section can't fail the next. A failed
  // ASSERT ends the whole test, leaving later sections unchecked.
  for (int n : {9, 10, 12, 13}) {
    SCOPED_TRACE("split_" + std::to_string(n));
    LevelWorld w;
    PrefKeys::combinedLoadPoint.set(w.e().prefs(), n);
    ASSERT_TRUE(w.open());
    w.frames(10);
    const std::string zone = "Scene_" + std::to_string(n) + "/Zone_" + std::to_string(n);
    tv::GameObject* gate = w.e().find(zone + "/Exit/ExitGate");
    ASSERT_TRUE(gate);
    int mine = 0;
    for (drone_enemy* d : w.e().componentsWithTag<drone_enemy>("Drone")) {
      // Neighbouring sections may be loaded too, and their drones would be measured against the
      // wrong gate.
      if (d->gameObject()->scene()->name != "split_" + std::to_string(n)) continue;
      ++mine;
      ASSERT_GE(d->moveTarget.size(), 2u);
      for (const auto& p : d->moveTarget) EXPECT_TRUE(p.get()) << d->gameObject()->name;
      EXPECT_TRUE(d->chaseRange);
      EXPECT_NEAR(d->door_exit_xPos, gate->transform().position().x, 1e-3f);
      // With the next check, this puts the drone strictly between its doors, the only stretch
      // where it glides after the avatar.
      EXPECT_LT(d->door_entry_xPos, d->transform()->position().x);
      EXPECT_GT(d->door_exit_xPos, d->transform()->position().x);
    }
    // Without this count, a section with no drones would pass, since the loop would check nothing.
    EXPECT_GE(mine, 2);
    expectCleanLoad(w);
  }
}
