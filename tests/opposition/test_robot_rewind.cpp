// The robot as a rewind participant: one entry per physics step, a past frame shown on demand,
// and how it plays on from there.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "support/RobotWorld.h"

using namespace tv::test;

TEST(RobotRewind, AShownFrameRestoresWhereItWasHowItFacedItsPointAndItsHack) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.patrolPoint(tv::Vec3(10, 0, 0));
  // The avatar starts 3 away, close enough to hack the robot while it stands on its two spawn
  // points, both at the origin.
  w.build(tv::Vec3(0, 0, -3));
  w.frames(2);
  ASSERT_EQ(b.robot->playerPastPositions.length(), w.hub->GetPastFrames());
  ASSERT_EQ(w.hub->GetPastFrames(), 509);
  w.seconds(1.5f);  // being hacked where it stands
  b.robot->moveTargetNum = 2;
  w.putPlayer(tv::Vec3(0, 0, -30));
  w.seconds(2);  // walking off toward its new point

  // The newest entry is 508 and there are 60 steps a second, so 90 steps back is entry 418.
  const int frame = 509 - 1 - 90;  // 1.5 s ago
  // These are copies, because later steps move the history along and the entry at this index
  // changes.
  const tv::Vec3 thenPos = b.robot->playerPastPositions[frame];
  const tv::Vec3 thenYaw = b.robot->playerPastRotations[frame];
  const float thenProgress = b.robot->pastHackProgress[frame];
  ASSERT_GT(tv::math::distance(thenPos, b.pos()), 1) << "it moved since";
  ASSERT_GT(thenProgress, 40);
  // 3.4 lies in the first 0.2 s of an alert (3.5 down to 3.3), when the robot still follows the
  // avatar. The shown frame has to bring it down to 2.8, past tracking but still on alert.
  b.robot->detectionTimer = 3.4f;

  b.robot->InitiateRecall(frame);
  EXPECT_TRUE(b.robot->recalling);
  EXPECT_TRUE(tv::math::approxEqual(b.pos(), thenPos));
  EXPECT_NEAR(tv::math::deltaAngle(b.yaw(), thenYaw.y), 0, 1e-3f);
  EXPECT_FLOAT_EQ(b.robot->hackProgress, thenProgress);
  EXPECT_EQ(b.robot->moveTargetNum, b.robot->pastMoveTargetNum[frame]);
  EXPECT_FALSE(b.robot->agent->enabled());
  EXPECT_FALSE(b.robot->enemy_body_collider->enabled());
  EXPECT_FALSE(b.sight()->enabled()) << "no casts from physics steps";
  EXPECT_FALSE(b.sight()->playerDetected);
  EXPECT_FLOAT_EQ(b.robot->detectionTimer, 2.8f) << "it stops tracking the avatar";

  // Jumping to the newest entry and back shows that displaying a frame leaves the history as it
  // was.
  b.robot->InitiateRecall(508);
  EXPECT_TRUE(tv::math::approxEqual(b.pos(), b.robot->playerPastPositions[508]));
  b.robot->InitiateRecall(frame);
  b.robot->ExitRecall();
  EXPECT_TRUE(w.e().log().contains("agent exiting recall"));
  EXPECT_FALSE(b.robot->recalling);
  EXPECT_TRUE(b.robot->agent->enabled());
  EXPECT_TRUE(b.robot->enemy_body_collider->enabled());
  EXPECT_TRUE(b.sight()->enabled());
  w.frames(1);
  // Entry 508 now holds the step just played. At patrol speed, 2.618 at most, a step covers about
  // 0.044, well inside the 0.1 allowed.
  EXPECT_TRUE(tv::math::approxEqual(b.robot->playerPastPositions[508], thenPos) ||
              tv::math::distance(b.robot->playerPastPositions[508], thenPos) < 0.1f)
      << "it plays on from the shown frame";
}

TEST(RobotRewind, BackToAHackedFrameTheHackGoesOnAndItsCallIsSentAgain) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0), "Me");
  Bot mate = w.robot(tv::Vec3(6, 0, 0), tv::Vec3(6, 0, 0), "Mate");
  w.build();
  w.frames(2);
  // Set by hand, so the robot gets hacked without the avatar near.
  b.robot->hackProgress = 101;
  w.seconds(4);
  ASSERT_TRUE(b.robot->hacked);
  w.seconds(6.5f);
  ASSERT_FALSE(b.robot->hacked) << "free again";
  EXPECT_EQ(w.e().log().count("recall hacked"), 1);

  // 10.5 s have passed since the hack began, so 420 steps back lands about 3.5 s into it. The
  // history of 509 steps reaches back almost 8.5 s, enough to hold that frame.
  const int frame = 508 - 60 * 7;  // 7 s ago: hacked for 3.5 s
  ASSERT_EQ(b.robot->playerPastHackStatus[frame], 1);
  const float timerThen = b.robot->playerPastHackTimer[frame];
  b.robot->InitiateRecall(frame);
  EXPECT_TRUE(b.robot->hacked);
  EXPECT_FLOAT_EQ(b.robot->hackTimer, timerThen);
  b.robot->ExitRecall();
  // Cleared first, so that finding it set again proves a second call reached the mate.
  mate.robot->helpHackedObject = false;
  w.frames(1);
  EXPECT_FALSE(b.sight()->gameObject()->activeSelf()) << "a hacked robot is blind";
  EXPECT_TRUE(b.robot->hacked);
  EXPECT_EQ(w.e().log().count("recall hacked"), 2) << "the call and the reward are not part of the past";
  EXPECT_TRUE(mate.robot->helpHackedObject);
  // A hack lasts 10 s and hackTimer counts up, so with about 3.5 s shown some 6.5 s remain; 0.2 s
  // is added as margin.
  w.seconds(10 - timerThen + 0.2f);
  EXPECT_FALSE(b.robot->hacked) << "the hack ran on from the shown time";
}

// Here the hub drives the robot through its button, with no direct call to InitiateRecall or
// ExitRecall. The first press starts the rewind and the second ends it.
TEST(RobotRewind, TheHubsRewindShowsAndReleasesEveryRobot) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(8, 0, 0));
  w.build();
  w.seconds(3);
  w.hub->recallMeter = 1;
  w.hub->Listen_RecallButton();
  w.frames(2);
  EXPECT_TRUE(b.robot->recalling);
  EXPECT_FALSE(b.robot->agent->enabled());
  w.seconds(0.5f);
  w.hub->Listen_RecallButton();
  // Half a second is allowed for the release to reach the robot.
  w.frames(30);
  EXPECT_FALSE(b.robot->recalling);
  EXPECT_TRUE(b.robot->agent->enabled());
}
