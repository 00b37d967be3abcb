// Hacking a robot: progress and its pauses, who may be hacked, the ten hacked seconds, the help
// call and the rewind reward, bumps that shorten a hack, and the catch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {
// Runs frames until the robot is hacked (or the limit); returns the frames it took.
int hackUntilHacked(RobotWorld& w, Bot& b, int limit = 400) {
  int n = 0;
  // Reaching the limit ends the loop without an error, so a caller that depends on the hack must
  // check the flag itself.
  while (!b.robot->hacked && n < limit) {
    w.frames(1);
    ++n;
  }
  return n;
}
// Runs frames until the progress starts.
void untilProgress(RobotWorld& w, Bot& b) {
  // Gives up quietly after 20 frames; a test that needs the progress asserts it afterwards.
  for (int i = 0; i < 20 && b.robot->hackProgress <= 0; ++i) w.frames(1);
}
}  // namespace

TEST(RobotHack, HeldAtThreePointSixAPatrollingRobotIsHackedAfterAbout2_86Seconds) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  // Behind the robot, out of its sight.
  w.build(tv::Vec3(0, 0, -3.6f));
  untilProgress(w, b);
  ASSERT_GT(b.robot->hackProgress, 0) << "patrolling, in range, input held";
  EXPECT_TRUE(b.robot->currentlyBeingHacked);
  EXPECT_NEAR(b.robot->patrolSpeed, 0.6f * b.robot->patrolSpeed_Val, 1e-5f) << "slowed while being hacked";
  tv::LineRenderer* outer = b.robot->lr.get();
  tv::LineRenderer* inner = b.robot->colliderLR.get();
  ASSERT_TRUE(outer && inner);
  EXPECT_TRUE(inner->enabled());
  EXPECT_EQ(outer->startColor, tv::Color(1, 1, 1, 0.7f)) << "white beyond 2.442";
  const int frames = hackUntilHacked(w, b) + 1;  // the frame that started the progress counts too
  // Each frame adds 35 / 60, about 0.583. After 171 frames the progress is 99.75, and the 172nd
  // takes it past 100.
  EXPECT_EQ(frames, 172) << "100 / 35 per cent a second at 60 frames: 2.87 s";
  EXPECT_EQ(w.e().log().count("recall hacked"), 1) << "half a rewind charge";
  w.frames(1);
  EXPECT_FALSE(b.robot->agent->enabled()) << "stands still";
  EXPECT_FALSE(b.sight()->gameObject()->activeSelf()) << "blind";
  EXPECT_EQ(outer->startColor, tv::Color(1, 1, 1, 0.7f)) << "a hacked robot shows white rings";
  const float yaw = b.robot->transform()->eulerAngles().y;
  w.frames(30);
  // Thirty frames are half a second, so 50 degrees. deltaAngle keeps the result right when the yaw
  // wraps past 360.
  EXPECT_NEAR(tv::math::deltaAngle(yaw, b.robot->transform()->eulerAngles().y), 50, 0.5f) << "spins 100 a second";

  // Ten seconds hacked, then free again, patrolling, with sight growing back from nothing.
  w.putPlayer(tv::Vec3(0, 0, -20));
  while (b.robot->hacked && b.robot->hackTimer < 9.9f) w.frames(1);
  EXPECT_TRUE(b.robot->hacked);
  // Eight frames are about 0.13 s, enough to carry the timer from 9.9 past 10.
  w.frames(8);
  EXPECT_FALSE(b.robot->hacked);
  EXPECT_FLOAT_EQ(b.robot->hackProgress, 0);
  // The timer below zero and the tiny sight distance keep a freed robot from noticing the avatar
  // at once.
  EXPECT_LT(b.robot->detectionTimer, 0);
  EXPECT_TRUE(b.sight()->gameObject()->activeSelf());
  EXPECT_LT(b.ray()->detectionDistance, 0.1f);
  EXPECT_TRUE(b.robot->agent->enabled());
}

TEST(RobotHack, RingsTurnRedWhenTheAvatarComesCloserThan2_442) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  // 2.3 is just inside the 2.442 at which the rings change from white to red.
  w.build(tv::Vec3(0, 0, -2.3f));
  w.frames(3);
  EXPECT_EQ(b.robot->lr->startColor, tv::Color(1, 0, 0, 0.7f));
  EXPECT_TRUE(b.robot->colliderLR->enabled());
  w.putPlayer(tv::Vec3(0, 0, -8));
  w.frames(2);
  EXPECT_FALSE(b.robot->colliderLR->enabled()) << "the inner ring shows only in range";
  // The alpha pulses, so the check takes any value from about 0.1 to 0.2, wherever in the pulse
  // this frame falls.
  EXPECT_NEAR(b.robot->lr->startColor.a, 0.15f, 0.051f) << "a faint pulse out of range";
}

TEST(RobotHack, BothRingsStandAroundTheRobotWhereverItWalkedWhileTheInnerOneWasHidden) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0, 0, 8));
  // Shown first, with the avatar behind the robot, then hidden while the robot walks on.
  w.build(tv::Vec3(0, 0, -2.5f));
  w.frames(2);
  ASSERT_TRUE(b.robot->colliderLR->enabled());
  w.putPlayer(tv::Vec3(0, 0, -20));
  w.seconds(3);
  ASSERT_FALSE(b.robot->colliderLR->enabled());
  const tv::Vec3 walked = b.pos();
  ASSERT_GT(tv::math::distance(walked, tv::Vec3(0)), 0.5f) << "it patrols";
  // The avatar steps within reach of where the robot now stands.
  w.putPlayer(walked + tv::Vec3(2, 0, 0));
  // One frame only: the inner ring has to be in the right place in the very frame it appears, not
  // one later.
  w.frames(1);
  ASSERT_TRUE(b.robot->colliderLR->enabled());
  const tv::Vec3 at = b.pos();
  const std::vector<tv::Vec3> outer = b.robot->lr->worldPoints();
  const std::vector<tv::Vec3> inner = b.robot->colliderLR->worldPoints();
  ASSERT_EQ(outer.size(), 75u);
  ASSERT_EQ(inner.size(), 75u);
  // The first point, one a quarter of the way round and the last. Points are 10 degrees apart, so
  // the 75 of them overlap: number 74 is at 740 degrees, the same as 20.
  for (size_t i : {size_t{0}, size_t{9}, size_t{74}}) {
    const float a = static_cast<float>(i) * 10 * tv::kDeg2Rad;
    const tv::Vec3 round(std::cos(a), 0, std::sin(a));
    // Drawn in the update, before the agent's move of the frame: about the robot, one step behind.
    const tv::Vec3 outerCentre = outer[i] - round * 3.7f - tv::Vec3(0, -0.45f, 0);
    // Taking the radius and the drop of 0.45 away from a ring point gives back the centre it was
    // drawn around.
    const tv::Vec3 innerCentre = inner[i] - round * 1.11f - tv::Vec3(0, -0.45f, 0);
    EXPECT_LT(tv::math::distance(outerCentre, at), 0.05f) << i;
    // The two rings are drawn from the same position, so they must agree far more closely than
    // either does with the robot, which has moved since.
    EXPECT_LT(tv::math::distance(innerCentre, outerCentre), 1e-4f) << i;
  }
}

TEST(RobotHack, LeavingAtSixtyPercentPausesAndComingBackResumes) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -3));
  untilProgress(w, b);
  while (b.robot->hackProgress < 60) w.frames(1);
  // The loop stops at the first value of 60 or more, which may be a fraction above it, so the
  // value reached is kept for the comparison.
  const float at = b.robot->hackProgress;
  tv::AudioSource* sound = b.robot->hacking_audio.get();
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->isPlaying());
  w.putPlayer(tv::Vec3(0, 0, -6));
  w.seconds(1);
  EXPECT_FLOAT_EQ(b.robot->hackProgress, at) << "kept while away";
  EXPECT_FALSE(b.robot->currentlyBeingHacked);
  EXPECT_FALSE(sound->isPlaying());
  w.putPlayer(tv::Vec3(0, 0, -3));
  // A single frame is enough to resume: coming back has no new delay before the progress grows.
  w.frames(1);
  EXPECT_GT(b.robot->hackProgress, at) << "resumes where it stood";
  EXPECT_TRUE(sound->isPlaying()) << "unpause_hacking";
  EXPECT_FLOAT_EQ(sound->volume, 0.35f);
}

TEST(RobotHack, ARobotRunningAtTheAvatarCannotBeHackedUntilItSearches) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build(tv::Vec3(0, 0, 10));
  // With its sight off the robot knows only the spot it is told below. Otherwise it would follow
  // the avatar when the test moves it.
  b.sight()->setEnabled(false);
  w.frames(5);
  b.sight()->UpdatePlayerLocation(w.player->transform().position(), 0);
  w.frames(14);
  // Beside its way, within range of it as it runs by.
  w.putPlayer(tv::Vec3(2, 0, 3));
  float minDistance = 100;
  // Guards the test itself: if the robot never came within range, a progress of 0 would prove
  // nothing.
  bool wasInRange = false;
  for (int i = 0; i < 120 && b.robot->playerLocation_known; ++i) {
    w.frames(1);
    minDistance = std::min(minDistance, b.robot->playerDistance);
    // Both values are read after the frame, because the chase can end during it and the robot may
    // be hacked from then on.
    if (b.robot->playerDistance < enemySc::hackDistanceThreshold && b.robot->playerLocation_known) wasInRange = true;
  }
  EXPECT_TRUE(wasInRange) << "closest " << minDistance;
  EXPECT_FLOAT_EQ(b.robot->hackProgress, 0);
  // Searching at the spot it ran to: hackable again.
  w.putPlayer(tv::Vec3(2, 0, 9));
  // The avatar stands about 2.24 from the spot at (0, 0, 10) where the robot now searches, well
  // within range.
  w.frames(10);
  EXPECT_FALSE(b.robot->playerLocation_known);
  EXPECT_TRUE(b.robot->hackable);
  EXPECT_GT(b.robot->hackProgress, 0);
}

TEST(RobotHack, OneHelpCallToTheNearestFreeMateAndOneHalfChargePerHack) {
  RobotWorld w;
  // The mates stand 6 and 12 away on opposite sides, so the choice of the nearer one is clear.
  Bot me = w.robot(tv::Vec3(0), tv::Vec3(0), "Me");
  Bot nearMate = w.robot(tv::Vec3(6, 0, 0), tv::Vec3(6, 0, 0), "Near");
  Bot farMate = w.robot(tv::Vec3(-12, 0, 0), tv::Vec3(-12, 0, 0), "Far");
  w.build(tv::Vec3(0, 0, -3));
  untilProgress(w, me);
  EXPECT_EQ(me.robot->notifiedNearBot.get(), nearMate.go()) << "chosen while the progress grows";
  EXPECT_FALSE(nearMate.robot->helpHackedObject) << "but not called yet";
  hackUntilHacked(w, me);
  // The call goes out with the finished hack and is checked a frame later, once the robots have
  // updated.
  w.frames(1);
  EXPECT_TRUE(nearMate.robot->helpHackedObject);
  EXPECT_LT(tv::math::distance(nearMate.robot->hackedObject_location, me.pos()), 0.05f) << "sent to the hacked robot";
  EXPECT_FALSE(farMate.robot->helpHackedObject);
  EXPECT_EQ(w.e().log().count("recall hacked"), 1);
  // Long enough for the mate to cover the 6 units. Its mark has to end on arrival, or it would
  // stay bound to the hacked robot.
  w.seconds(3);
  EXPECT_EQ(w.e().log().count("recall hacked"), 1) << "holding on sends no more";
  EXPECT_FALSE(nearMate.robot->helpHackedObject) << "the mate came and the mark ended";
  EXPECT_LT(tv::math::distance(nearMate.pos(), me.pos()), 2.5f);
}

TEST(RobotHack, WithEveryMateHackedTheLastIsMarkedAndItsOwnUnhackClearsIt) {
  RobotWorld w;
  Bot me = w.robot(tv::Vec3(0), tv::Vec3(0), "Me");
  Bot a = w.robot(tv::Vec3(6, 0, 0), tv::Vec3(6, 0, 0), "A");
  Bot last = w.robot(tv::Vec3(-12, 0, 0), tv::Vec3(-12, 0, 0), "Last");
  w.build();
  w.frames(2);
  // Set by hand, which leaves no free mate to choose. The choice then falls on the last one,
  // although A is nearer.
  a.robot->hacked = last.robot->hacked = true;
  // Half a second of the ten is left: after 0.3 s the robot is still hacked, and after another 0.4
  // s it is free.
  last.robot->hackTimer = 9.5f;
  me.robot->NearestBot(true);
  EXPECT_EQ(me.robot->enemy_script_hackRescue.get(), last.robot);
  EXPECT_TRUE(last.robot->helpHackedObject);
  const tv::Vec3 stays = last.pos();
  w.seconds(0.3f);
  EXPECT_LT(tv::math::distance(last.pos(), stays), 0.05f) << "being hacked it does not move";
  w.seconds(0.4f);
  EXPECT_FALSE(last.robot->hacked);
  EXPECT_FALSE(last.robot->helpHackedObject);
}

TEST(RobotHack, BumpedAtTwoSecondsOfHackItIsFreeTwoSecondsLater) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0), "Hacked");
  Bot other = w.robot(tv::Vec3(8, 0, 0), tv::Vec3(8, 0, 0), "Other");
  w.build();
  w.frames(2);
  // Progress above 100 completes the hack in the next frame, with no input held and no avatar
  // near.
  b.robot->hackProgress = 101;
  w.frames(1);
  ASSERT_TRUE(b.robot->hacked);
  while (b.robot->hackTimer < 2) w.frames(1);
  // The collision is made by hand and passed straight to the handler, so the moment of the bump is
  // exact and no physical contact is needed.
  tv::Collision hit;
  hit.gameObject = other.go();
  b.robot->onCollisionEnter(hit);
  EXPECT_TRUE(b.robot->unHackByCollisionRunning);
  // Eight of the ten seconds are left and run four times as fast, so they last 2 s: still hacked
  // at 1.9, free by 2.1.
  w.seconds(1.9f);
  EXPECT_TRUE(b.robot->hacked);
  w.seconds(0.2f);
  EXPECT_FALSE(b.robot->hacked) << "eight seconds left at four times the pace";
  EXPECT_FALSE(b.robot->unHackByCollisionRunning);
}

TEST(RobotCatch, AnUnhackedRobotThatTouchesTheAvatarCatchesItAndLetsGoAtTheRestart) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build(tv::Vec3(0, 0, 4));
  // Without sight the robot runs to the one spot it is told, where the avatar stands still, so the
  // catch does not depend on detection.
  b.sight()->setEnabled(false);
  w.frames(5);
  b.sight()->UpdatePlayerLocation(w.player->transform().position(), 0);
  for (int i = 0; i < 120 && w.avatar->alive; ++i) w.frames(1);
  ASSERT_FALSE(w.avatar->alive) << "caught";
  // The catch shows up in several objects, the robot, its light and the hack button, so they get
  // two frames to follow.
  w.frames(2);
  EXPECT_TRUE(b.robot->playerCaught);
  EXPECT_FALSE(b.robot->agent->enabled());
  EXPECT_EQ(b.robot->light->color, tv::Color::red());
  EXPECT_TRUE(b.robot->rbd->isKinematic);
  EXPECT_FALSE(b.sight()->gameObject()->activeSelf());
  EXPECT_FALSE(w.button->pressed) << "no hacking once the avatar is dead";
  w.seconds(1);
  EXPECT_LT(b.robot->armLJoint3->transform().localPosition().x, -1.0f) << "reaching for the avatar";
  // 2.5 s after the catch the level restarts: the avatar lives again; the restart frees the robot.
  w.seconds(1.6f);
  EXPECT_TRUE(w.avatar->alive);
  // The avatar's return alone does not free the robot. The test makes the call that a restart
  // would make, and the next frames undo the catch.
  b.robot->Reset();
  w.frames(3);
  EXPECT_FALSE(b.robot->playerCaught);
  EXPECT_FALSE(b.robot->rbd->isKinematic);
}

TEST(RobotCatch, TouchingAHackedRobotIsHarmless) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -3));
  untilProgress(w, b);
  hackUntilHacked(w, b);
  ASSERT_TRUE(b.robot->hacked);
  for (int i = 0; i < 40; ++i) {
    // The avatar moves in by 0.065 a frame and ends about 0.47 from the robot's centre, so it
    // walks into contact instead of being dropped there. The 40 frames fit well inside the ten
    // hacked seconds.
    w.putPlayer(tv::Vec3(0, 0, -3 + 2.6f * static_cast<float>(i) / 40));
    w.frames(1);
  }
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FALSE(b.robot->playerCaught);
}
