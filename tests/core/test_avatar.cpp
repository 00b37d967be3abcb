// The avatar: sight poll and the detected window, evasions, death and restart, wires, yaw.
#include <gtest/gtest.h>

#include "core/Checkpoint_Loader_system.h"
#include "core/EndGoal.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "support/AvatarWorld.h"
#include "ui/UI_script.h"

using namespace tv::test;

namespace {
struct Robot {
  enemySc* script = nullptr;
  Enemy_lines_parent* sight = nullptr;
};
Robot addRobot(AvatarWorld& w, const std::string& name, bool seeingDummy = false) {
  tv::GameObject* go = w.make(name, "Enemy", tv::Vec3(10, 0, 10));
  Robot r;
  r.sight = go->addComponent<HeldSight>();
  r.script = go->addComponent<StillRobot>();
  r.script->lines_parent = r.sight;
  r.script->seeingDummy = seeingDummy;
  return r;
}
}  // namespace

TEST(Avatar, TargetYawTable) {
  struct Case {
    tv::Vec3 dir;
    float yaw;
  };
  for (auto c : {Case{{1, 0, 0}, 360}, Case{{0, 0, 1}, 270}, Case{{-1, 0, 0}, 180}, Case{{0, 0, -1}, 90},
                 Case{{0, 0, 0}, 0}, Case{{1, 0, 1}, 315}, Case{{-1, 0, -1}, 135}, Case{{0, 5, 0}, 0}})
    EXPECT_NEAR(CubeMover::TargetYaw(c.dir), c.yaw, 1e-3f) << c.dir.x << "," << c.dir.z;
  // The model's front is its local +x: turning by the target yaw points it along the direction.
  for (tv::Vec3 d : {tv::Vec3(1, 0, 0), tv::Vec3(0, 0, 1), tv::Vec3(-0.6f, 0, 0.8f)}) {
    tv::Vec3 front = tv::math::euler(0, CubeMover::TargetYaw(d), 0) * tv::Vec3(1, 0, 0);
    EXPECT_TRUE(tv::math::approxEqual(tv::math::normalizeSafe(d), tv::Vec3(front.x, 0, front.z)) ||
                tv::math::distance(tv::math::normalizeSafe(d), front) < 1e-4f);
  }
}

TEST(Avatar, OneSightingKeepsDetectedForThatStepAndTenMore) {
  AvatarWorld w;
  Robot r = addRobot(w, "Robot");
  w.build();
  w.frames(3);
  w.hub->autoSlowMo = false;  // count physics steps at full speed
  ASSERT_FALSE(w.avatar->detected);

  r.sight->playerDetected = true;  // a one-step pulse
  w.step();
  r.sight->playerDetected = false;
  EXPECT_TRUE(w.avatar->detected);
  for (int i = 1; i <= 10; ++i) {
    w.step();
    EXPECT_TRUE(w.avatar->detected) << "step " << i << " after the sighting";
  }
  w.step();
  EXPECT_FALSE(w.avatar->detected) << "the 11th step without a sighting clears it";
}

TEST(Avatar, EvasionsCountOncePerEpisodeAndOnlyTheFirstSeerDecides) {
  AvatarWorld w;
  Robot decoyWatcher = addRobot(w, "A", /*seeingDummy=*/true);
  Robot other = addRobot(w, "B");
  w.build();
  w.frames(2);

  // Both see: only the first in list order is consulted, and it watches the decoy.
  decoyWatcher.sight->playerDetected = other.sight->playerDetected = true;
  w.frames(5);
  EXPECT_TRUE(w.avatar->detected);
  EXPECT_EQ(w.avatar->timesEvaded, 0);

  // The second robot alone sees the avatar: one episode, however long it lasts.
  decoyWatcher.sight->playerDetected = false;
  w.frames(30);
  EXPECT_EQ(w.avatar->timesEvaded, 1);

  // Nobody sees, the avatar stands still (no walking step re-arms the count), seen again.
  other.sight->playerDetected = false;
  w.frames(30);
  other.sight->playerDetected = true;
  w.frames(3);
  EXPECT_EQ(w.avatar->timesEvaded, 1);
}

TEST(Avatar, HandsCountAsSeenButNeverAsAnEvasion) {
  AvatarWorld w;
  w.make("Hand", "Hand");
  w.build();
  w.frames(20);
  EXPECT_TRUE(w.avatar->hands_present);
  EXPECT_TRUE(w.avatar->detected);
  EXPECT_EQ(w.avatar->timesEvaded, 0);
}

TEST(Avatar, DeathEndsSlowMotionAtOnceAndRestartsAtThe151stStep) {
  AvatarWorld w;
  tv::GameObject* cps = w.make("CheckpointSys", "CheckpointSys");
  cps->addComponent<Checkpoint_Loader_system>();
  tv::GameObject* spawn = w.e().createObject("Spawn0", &cps->transform());
  spawn->transform().setPosition(tv::Vec3(4, 0, -2));
  w.build(tv::Vec3(1, 0, 1));
  w.frames(2);
  EXPECT_TRUE(tv::math::approxEqual(w.player->transform().position(), tv::Vec3(4, 0, -2)));
  w.player->transform().setPosition(tv::Vec3(9, 0, 9));

  w.e().time().setTimeScale(0.4f);
  w.avatar->KiledByTurret();
  EXPECT_FALSE(w.avatar->alive);
  // Frames until the first physics step has run: it puts the time scale back to 1 at once.
  uint64_t steps = w.e().time().stepCount();
  while (w.e().time().stepCount() == steps) w.frames(1);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(w.rig->camSize, 3.0f);
  EXPECT_FALSE(w.rig->playerAlive);

  // That was dying step 1; the 150th still dies, the 151st restarts.
  w.frames(149);
  EXPECT_FALSE(w.avatar->alive);
  w.step();
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FLOAT_EQ(w.avatar->deathTimer, 0.0f);
  EXPECT_TRUE(w.rig->playerAlive);
  EXPECT_TRUE(tv::math::approxEqual(w.player->transform().position(), tv::Vec3(4, 0, -2)));
  EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, tv::Vec3(4, 0, -2)));
}

TEST(Avatar, ResetFreesAnAvatarHeldByAWire) {
  AvatarWorld w;
  w.build();
  w.frames(2);
  // Hold it mid-flicker: the electrocuted half leaves it shocked.
  for (int i = 0; i < 7; ++i) w.avatar->Electrocute();
  ASSERT_TRUE(w.avatar->shocked);
  w.avatar->KiledByTurret();
  w.frames(160);
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FALSE(w.avatar->shocked);
  EXPECT_FLOAT_EQ(w.avatar->elecTimer, 0.0f);
}

TEST(Avatar, ElectrocuteFlickersWithAFifthOfASecondPeriod) {
  AvatarWorld w;
  w.build();
  w.frames(1);
  std::string pattern;
  for (int i = 0; i < 26; ++i) {
    w.avatar->Electrocute();
    pattern += w.avatar->shocked ? 'E' : 'c';
  }
  // About 0.1 s covered, then electrocuted until the timer passes 0.2 s and wraps.
  EXPECT_EQ(pattern.substr(0, 5), "ccccc");
  EXPECT_EQ(pattern.substr(6, 7), "EEEEEEE");
  EXPECT_EQ(pattern.substr(13, 5), "ccccc");
  EXPECT_EQ(pattern.substr(19, 7), "EEEEEEE");
}

TEST(Avatar, LevelClockRunsOnRealTimeAndStopsWithTime) {
  AvatarWorld w;
  w.build();
  w.frames(1);
  // The hub's detection step would put an unseen level back to full speed.
  w.hub->setEnabled(false);
  float t0 = w.avatar->playerTimer;
  w.e().time().setTimeScale(0.4f);
  w.frames(60);
  EXPECT_NEAR(w.avatar->playerTimer - t0, 1.0f, 1e-3f);
  w.e().time().setTimeScale(0);
  float t1 = w.avatar->playerTimer;
  w.frames(30);
  EXPECT_FLOAT_EQ(w.avatar->playerTimer, t1);
}

namespace {
struct WalkWorld : AvatarWorld {
  WalkWorld() {
    walkableFloor(tv::Vec3(0), 30);
    build();
    frames(2);
  }
  float walkTo(tv::Vec3 target, int maxFrames = 600) {
    hub->raycastPoint = target;
    int n = 0;
    while (n < maxFrames && tv::math::distance(player->transform().position(), target) > 0.6f) {
      frames(1);
      ++n;
    }
    return static_cast<float>(n) / 60.0f;
  }
  tv::NavMeshAgent* agent() { return player->getComponent<tv::NavMeshAgent>(); }
};
}  // namespace

TEST(Avatar, WalksToItsTargetAtWalkingPaceFacingItsMotion) {
  WalkWorld w;
  w.hub->raycastPoint = tv::Vec3(6, 0, 0);
  w.frames(30);
  EXPECT_NEAR(w.agent()->speed, 3.5f, 1e-4f);
  // Walking along +x: the model's front (+x) leads, so the yaw heads for 360.
  EXPECT_NEAR(tv::math::deltaAngle(w.player->transform().eulerAngles().y, 360), 0, 20);
  const float t = w.walkTo(tv::Vec3(6, 0, 0));
  EXPECT_GT(t, 1.0f);
  EXPECT_LT(t, 2.5f);
  // A pace of zero (the frame right after a rewind) stands the avatar still.
  w.avatar->controllerMag = 0;
  w.hub->setEnabled(false);  // nothing writes the pace back
  w.hub->raycastPoint = tv::Vec3(-6, 0, 0);
  w.frames(2);
  EXPECT_FLOAT_EQ(w.agent()->speed, 0.0f);
}

TEST(Avatar, RunsWhileSeenAndAWalkingStepReArmsTheEvasionCount) {
  // At 60 and at 30 frames per second (two physics steps a frame).
  for (int stepsPerFrame : {1, 2}) {
    const float dt = kDt * static_cast<float>(stepsPerFrame);
    WalkWorld w;
    tv::GameObject* robot = w.make("Robot", "Enemy", tv::Vec3(12, 0, 12));
    auto* sight = robot->addComponent<HeldSight>();
    robot->addComponent<StillRobot>()->lines_parent = sight;
    w.avatar->UpdateEnemiesList();
    w.hub->autoSlowMo = false;  // keep the steps per frame fixed

    // Seen while walking away: it runs, and the whole run is one evasion.
    sight->playerDetected = true;
    w.hub->raycastPoint = tv::Vec3(8, 0, 0);
    w.frames(40 / stepsPerFrame, dt);
    EXPECT_TRUE(w.hub->inputScript_detected);
    EXPECT_NEAR(w.agent()->speed, 4.75f, 1e-4f);
    EXPECT_EQ(w.avatar->timesEvaded, 1) << stepsPerFrame << " steps a frame";
    // Out of sight: after 0.4 s it walks again, which re-arms the count.
    sight->playerDetected = false;
    w.hub->raycastPoint = tv::Vec3(-8, 0, 0);
    w.frames(40 / stepsPerFrame, dt);
    EXPECT_FALSE(w.hub->inputScript_detected);
    EXPECT_NEAR(w.agent()->speed, 3.5f, 1e-4f);
    sight->playerDetected = true;
    w.frames(6 / stepsPerFrame, dt);
    EXPECT_EQ(w.avatar->timesEvaded, 2) << stepsPerFrame << " steps a frame";
  }
}

TEST(Avatar, ALockedGoalStopsTheAvatarAndAnOpenOneEndsTheLevel) {
  WalkWorld w;
  tv::GameObject* ui = w.make("HUD", "UI");
  ui->addComponent<UI_script>();
  w.avatar->UICanvas_script = ui->getComponent<UI_script>();
  tv::GameObject* goal = w.make("Goal", "End", tv::Vec3(5, 0.5f, 0));
  goal->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(1, 1, 1));
  auto* end = goal->addComponent<EndGoal>();
  tv::GameObject* off = w.make("OffscreenEnd", "OffscreenEnd", tv::Vec3(-10, 0, -10));
  w.avatar->offscreenEndCubeObj = off;

  w.hub->raycastPoint = tv::Vec3(8, 0, 0);
  w.frames(150);
  const float stopX = w.player->transform().position().x;
  EXPECT_LT(stopX, 5.0f) << "stopped at the locked goal";
  EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, w.avatar->oldRay));
  EXPECT_FALSE(w.hub->levelEnded);

  // Unlocked, a new contact ends the level.
  end->unlocked = true;
  w.player->transform().setPosition(tv::Vec3(2, 0, 0));
  w.hub->raycastPoint = tv::Vec3(8, 0, 0);
  w.frames(120);
  EXPECT_TRUE(w.hub->levelEnded);
  EXPECT_FALSE(w.hub->enabled());
  EXPECT_FALSE(w.rig->enabled());
  EXPECT_TRUE(w.e().log().contains("level ended"));
  EXPECT_TRUE(tv::math::approxEqual(w.avatar->oldRay, off->transform().position()));
  const float timer = w.avatar->playerTimer;
  w.frames(30);
  EXPECT_FLOAT_EQ(w.avatar->playerTimer, timer) << "the level clock stops at the goal";
}
