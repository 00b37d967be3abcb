// The figures that dress up robots: the police rider's head and walk, and the tutorial jail's
// robot that turns back after a death at the first checkpoint.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "opposition/jail_scene_robot_angle_lock.h"
#include "opposition/police_neck_script.h"
#include "opposition/popoMan_animation_only.h"
#include "support/RobotWorld.h"

using namespace tv::test;

TEST(PoliceRider, HeadTurnsToACaughtAvatarAndTheWalkFollowsTheRobot) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  // The rider hangs under the robot's body and no reference is assigned by hand; its neck and walk
  // must find the robot themselves.
  tv::GameObject* rider = w.e().instantiate("policeRider", &b.robot->robotBody->transform());
  ASSERT_TRUE(rider);
  w.build(tv::Vec3(3, 0, 3));
  w.frames(2);
  auto* neck = rider->getComponentInChildren<police_neck_script>();
  auto* walk = rider->getComponent<popoMan_animation_only>();
  auto* anim = rider->getComponent<tv::Animator>();
  ASSERT_TRUE(neck && walk && anim);
  EXPECT_TRUE(neck->hookToEnemySc);
  EXPECT_EQ(walk->agent.get(), b.robot->agent.get()) << "rides the robot's agent";

  b.robot->playerCaught = true;
  w.frames(1);
  const tv::Vec3 head = neck->transform()->position();
  // The direction runs from the head to a point 1 above the avatar's position. A dot product over
  // 0.999 allows an error of about 2.6 degrees.
  const tv::Vec3 look = tv::math::normalizeSafe(w.player->transform().position() + tv::Vec3(0, 1, 0) - head);
  EXPECT_GT(tv::math::dot(neck->transform()->forward(), look), 0.999f) << "looks 1 above the avatar";
  b.robot->playerCaught = false;
  w.frames(1);
  EXPECT_TRUE(tv::math::approxEqual(neck->transform()->localEulerAngles(), tv::Vec3(0)));

  // The animator table: still, moving, hacked.
  struct Case {
    bool hacked, moves;
    bool walking;
    // The animator's playback rate. A hacked robot walks at 4 even while it stands still, so the
    // hack outranks the movement.
    float speed;
  } cases[] = {{false, false, false, 0.5f}, {false, true, true, b.robot->agent->speed * 0.95f}, {true, false, true, 4}};
  for (const Case& c : cases) {
    b.robot->hacked = c.hacked;
    b.robot->setEnabled(false);  // the test moves the robot by hand
    b.robot->agent->setEnabled(false);
    // A frame without a step lets the last case's movement pass, so the next frame sees either the
    // 0.05 step below or none.
    w.frames(1);
    if (c.moves) b.robot->transform()->setPosition(b.robot->transform()->position() + tv::Vec3(0.05f, 0, 0));
    w.frames(1);
    EXPECT_EQ(anim->getBool("walk"), c.walking) << "hacked " << c.hacked << " moves " << c.moves;
    EXPECT_FLOAT_EQ(anim->speed, c.speed);
  }
}

TEST(JailRobot, TurnsBackOnlyAfterADeathAtTheFirstCheckpointAndTheCheckpointMovesOnceOut) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(-60, 0, 0), tv::Vec3(-60, 0, 0));
  tv::GameObject* sys = w.make("CheckpointSys", "CheckpointSys");
  tv::GameObject* cp0 = w.make("Checkpoint_0", "Untagged", tv::Vec3(-70, 0.3f, 0), sys);
  tv::GameObject* jailObj = w.make("Jail");
  auto* jail = jailObj->addComponent<jail_scene_robot_angle_lock>();
  // Only the body is given. The robot's script and the first checkpoint are looked up by the
  // component, which the assertions below confirm.
  jail->robotBod = b.robot->robotBody;
  jail->playerPos_moveCheckpoint = tv::Vec3(-45, 0.3f, 0);
  w.build(tv::Vec3(-110, 0, 0));
  w.frames(2);
  ASSERT_EQ(jail->enemyScript.get(), b.robot);
  ASSERT_EQ(jail->beginningCheckpoint_t, &cp0->transform());

  // Checkpoint 3 comes first because it must leave the robot alone; after checkpoint 0 the turn is
  // running and the robot is off.
  for (int cp : {3, 0}) {
    PrefKeys::combinedLoadPoint.set(w.e().prefs(), cp);
    b.robot->robotBody->transform().setLocalEulerAngles(tv::Vec3(0, 200, 0));
    w.avatar->alive = false;
    // The death has to be seen over frames before the avatar lives again, since it is the return
    // to life that starts the turn.
    w.frames(2);
    w.avatar->alive = true;
    w.frames(1);
    EXPECT_EQ(jail->turning(), cp == 0) << "checkpoint " << cp;
  }
  EXPECT_FALSE(b.robot->enabled());
  EXPECT_FALSE(b.robot->agent->enabled());
  w.seconds(1.2f);
  EXPECT_NEAR(b.robot->robotBody->transform().localEulerAngles().y, 90, 0.01f) << "there once the timer passes 1";
  EXPECT_TRUE(jail->turning());
  // At 1.2 s the yaw has arrived but the turn still holds the robot. By 2.1 s it has ended and
  // switched the robot and its agent on again.
  w.seconds(0.9f);
  EXPECT_FALSE(jail->turning());
  EXPECT_TRUE(b.robot->enabled());
  EXPECT_TRUE(b.robot->agent->enabled());

  EXPECT_TRUE(tv::math::approxEqual(cp0->transform().position(), tv::Vec3(-70, 0.3f, 0))) << "x -110: outside";
  // The range is open at both ends: an avatar exactly at -106.59 or -50 does not move the
  // checkpoint, one at -60 does.
  for (float x : {-106.59f, -50.0f}) {
    w.putPlayer(tv::Vec3(x, 0, 0));
    w.frames(1);
    EXPECT_TRUE(tv::math::approxEqual(cp0->transform().position(), tv::Vec3(-70, 0.3f, 0))) << "the ends are out";
  }
  w.putPlayer(tv::Vec3(-60, 0, 0));
  w.frames(1);
  EXPECT_TRUE(tv::math::approxEqual(cp0->transform().position(), tv::Vec3(-45, 0.3f, 0)));
}
