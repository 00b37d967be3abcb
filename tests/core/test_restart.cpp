// The level restart after a death: what it resets, in which order, and what it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioScript.h"
#include "core/GlitchEffect.h"
#include "core/Scene_activateObj.h"
#include "opposition/HackableMonolith.h"
#include "opposition/WheelyBoss_script.h"
#include "opposition/drone_enemy.h"
#include "opposition/dummyPlayer_script.h"
#include "opposition/turret_collision.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// One list shared by all the recorders below. It outlives a single test, so RestartWorld empties
// it before use.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
// Gives the position of the first matching call, so comparing two positions compares their order.
// A call that never came is reported as a failure, and the list size is returned so the test can
// go on.
size_t at(const std::string& call) {
  for (size_t i = 0; i < calls().size(); ++i)
    if (calls()[i] == call) return i;
  ADD_FAILURE() << "never called: " << call;
  return calls().size();
}

// Records the two calls instead of doing the drone's own work, which the order test does not need.
struct Drone : drone_enemy {
  void Reset() override { calls().push_back("drone:Reset"); }
  void ResetPastFrames() override { calls().push_back("drone:ResetPastFrames"); }
};
struct Turret : turret_collision {
  void Reset() override { calls().push_back("turret:Reset"); }
};
struct Section : Scene_activateObj {
  void ReLock() override { calls().push_back("section:ReLock"); }
};
struct Boss : WheelyBoss_script {
  void ResetBoss() override { calls().push_back("boss:ResetBoss"); }
  void ResetPastFrames() override { calls().push_back("boss:ResetPastFrames"); }
};
// Replaces the history call alone, so percentage and unlocked remain real fields that the test can
// check.
struct Pillar : HackableMonolith {
  void ResetPastFrames() override { calls().push_back("pillar:ResetPastFrames"); }
};

// A level with one of each thing a restart has to reach. Robot, drone, turret, section, decoy and
// sounds exist before build(); the boss and the pillar are added later and handed to the hub
// directly.
struct RestartWorld : AvatarWorld {
  StillRobot* robot = nullptr;
  Boss* boss = nullptr;
  Pillar* pillar = nullptr;
  tv::GameObject* decoyHolder = nullptr;
  AudioScript* sounds = nullptr;
  GlitchEffect* glitch = nullptr;

  RestartWorld() {
    calls().clear();
    tv::GameObject* r = make("Robot", "Enemy");
    robot = r->addComponent<StillRobot>();
    robot->lines_parent = r->addComponent<HeldSight>();
    make("Drone", "Drone")->addComponent<Drone>();
    make("Turret", "Turret")->addComponent<Turret>();
    make("Section")->addComponent<Section>();
    decoyHolder = make("DecoyHolder");
    // The decoy hangs two levels below its holder, and the test reads the height of the holder,
    // not of the decoy itself.
    tv::GameObject* pivot = e().createObject("DecoyPivot", &decoyHolder->transform());
    e().createObject("Decoy", &pivot->transform())->tag = "dummyPlayer";
    pivot->transform().child(0)->gameObject()->addComponent<dummyPlayer_script>();
    sounds = make("AudioFolder", "AudioFolder")->addComponent<AudioScript>();
    build();
    glitch = cam->addComponent<GlitchEffect>();
    boss = make("Boss")->addComponent<Boss>();
    pillar = make("Pillar")->addComponent<Pillar>();
    frames(2);
    hub->boss_script = boss;
    hub->monolith_scripts.emplace_back(pillar);
    // Emptied again because building and the first frames may already have made calls, and at()
    // would find those first.
    calls().clear();
  }
};
}  // namespace

TEST(Restart, ResetsTheWorldInOrderAndKeepsTheLevelClockAndEvasions) {
  RestartWorld w;
  // The values set from here on differ from what a restart leaves behind, so a reset that was
  // skipped shows up. The clock and the evasion count are the two that must come through
  // unchanged.
  w.avatar->playerTimer = 12.5f;
  w.avatar->timesEvaded = 3;
  w.avatar->KiledByTurret();
  w.robot->hacked = true;
  w.pillar->percentage = 60;
  w.pillar->unlocked = true;
  w.hub->recallMeter = 0.2f;
  w.hub->levelEnded = true;
  w.glitch->setEnabled(true);
  // One frame lets the death sound play; the check after it makes sure there is something for the
  // restart to clear.
  w.frames(1);
  ASSERT_TRUE(w.sounds->deathPlayed);

  w.hub->RestartLevel();
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FLOAT_EQ(w.avatar->playerTimer, 12.5f);
  EXPECT_EQ(w.avatar->timesEvaded, 3);
  EXPECT_FALSE(w.robot->hacked);
  EXPECT_FLOAT_EQ(w.pillar->percentage, 0.0f);
  EXPECT_FALSE(w.pillar->unlocked);
  EXPECT_FLOAT_EQ(w.decoyHolder->transform().position().y, 500.0f);
  EXPECT_FALSE(w.sounds->deathPlayed);
  // The meter is filled to 1, not put back to the 0.2 it had before.
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 1.0f);
  EXPECT_FLOAT_EQ(w.hub->slowmo_timer, 1.0f);
  EXPECT_FALSE(w.hub->levelEnded);
  EXPECT_FALSE(w.hub->recalling);
  EXPECT_FALSE(w.glitch->enabled());
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, w.player->transform().position()));

  // Sections first, then the opponents, the boss, and last every history from the reset state:
  // the boss's and the pillars' too, so a rewind right after shows no movement.
  EXPECT_LT(at("section:ReLock"), at("drone:Reset"));
  EXPECT_LT(at("drone:Reset"), at("turret:Reset"));
  EXPECT_LT(at("turret:Reset"), at("boss:ResetBoss"));
  // The history calls are each compared with the boss reset, not with one another, so their order
  // among themselves is left open.
  EXPECT_LT(at("boss:ResetBoss"), at("drone:ResetPastFrames"));
  EXPECT_LT(at("boss:ResetBoss"), at("boss:ResetPastFrames"));
  EXPECT_LT(at("boss:ResetBoss"), at("pillar:ResetPastFrames"));
}

// Uses the plain AvatarWorld, to which no boss or decoy is added, and never calls RestartLevel
// itself.
TEST(Restart, ADeathRestartsTheLevelItselfAndAMissingBossOrDecoyIsSkipped) {
  AvatarWorld w;
  w.build(tv::Vec3(3, 0, 0));
  w.frames(2);
  w.player->transform().setPosition(tv::Vec3(8, 0, 0));
  w.avatar->KiledByTurret();
  // At 60 frames a second the avatar is still dead after 140 frames, about 2.3 s, and alive again
  // by 160, about 2.7 s. The restart must fall between the two.
  w.frames(140);
  EXPECT_FALSE(w.avatar->alive);
  w.frames(20);
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  // Its own past is the reset spot only.
  EXPECT_TRUE(tv::math::approxEqual(w.hub->playerPastPositions.oldest(), w.player->transform().position()));
}
