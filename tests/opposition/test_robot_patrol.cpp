// The robot's legs: patrol, the alert (chase, search, back to patrol), bumping into other robots,
// the choice of the next patrol point and the restart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Light.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {
// Height is dropped so that a robot can be compared with spots laid at y = 0, whatever height its
// own pivot rests at.
tv::Vec3 flat(tv::Vec3 v) { return tv::Vec3(v.x, 0, v.z); }
float flatDistance(tv::Vec3 a, tv::Vec3 b) { return tv::math::distance(flat(a), flat(b)); }
}  // namespace

// Both spawn points lie at the origin, so home is the same spot whichever one the robot walks to.
// The sighting is fed in by hand, and what follows is timed from seenAt at 60 frames a second:
// tracking for 0.2 s, the run to the last spot, the search, then patrol after 3.5 s.
TEST(RobotAlert, ChasesForAFifthOfASecondRunsToTheLastSpotSearchesAndPatrolsAfterThreeAndAHalf) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build();
  // Sightings come from the test alone.
  b.sight()->setEnabled(false);
  w.frames(30);
  ASSERT_LT(b.robot->detectionTimer, 0);
  EXPECT_TRUE(b.robot->hackable);
  EXPECT_EQ(b.robot->light->color, tv::Color::white());

  w.putPlayer(tv::Vec3(0, 0, 8));
  b.sight()->UpdatePlayerLocation(w.player->transform().position(), 0);
  const double seenAt = w.e().time().time();
  w.frames(1);
  // The timer counts down from 3.5, so the tolerance leaves room for one frame (0.017 s) already
  // taken off.
  EXPECT_NEAR(b.robot->detectionTimer, 3.5f, 0.02f);
  EXPECT_TRUE(b.robot->playerLocation_known) << "running at the avatar";
  EXPECT_FALSE(b.robot->hackable);
  EXPECT_EQ(b.robot->light->color, tv::Color::red());
  EXPECT_NEAR(b.robot->agent->speed, 1.7f * b.robot->chaseSpeed, 1e-4f);
  // The bounds are 1.7 x 6.075 and 1.7 x 6.48: chaseSpeed may vary inside that range, but not
  // leave it.
  EXPECT_GE(b.robot->agent->speed, 10.3275f - 1e-3f);
  EXPECT_LE(b.robot->agent->speed, 11.016f + 1e-3f);

  // The destination follows the avatar for 0.2 s, then stays where it was last set.
  w.frames(4);
  // This is 5 frames (0.083 s) after the sighting, and the next 6 end at 0.183 s, so the move
  // still falls inside the tracking time.
  w.putPlayer(tv::Vec3(3, 0, 8));
  w.frames(6);
  EXPECT_LT(flatDistance(b.robot->agent->destination(), tv::Vec3(3, 0, 8)), 0.3f);
  w.frames(3);  // past 3.3 on the clock
  // 14 frames have passed, 0.233 s, so this jump comes too late to be followed.
  w.putPlayer(tv::Vec3(25, 0, -25));
  w.frames(5);
  EXPECT_LT(flatDistance(b.robot->agent->destination(), tv::Vec3(3, 0, 8)), 0.3f) << "no longer tracking";

  // On the spot: it searches, turning 35 degrees a second, one way in whole seconds 0, 3, 6...
  while (w.e().time().time() - seenAt < 1.8) w.frames(1);
  EXPECT_LT(flatDistance(b.pos(), tv::Vec3(3, 0, 8)), 1.3f);
  EXPECT_FALSE(b.robot->playerLocation_known);
  EXPECT_TRUE(b.robot->hackable);
  EXPECT_EQ(b.robot->light->color, tv::Color::white());
  for (int i = 0; i < 60; ++i) {
    const float before = b.yaw();
    w.frames(1);
    // The direction hangs on the clock, not on when the search began: at 2.9 the whole second is 2
    // and the frame turns -35/60 = -0.583 degrees, at 3.0 it is 3 and the turn is +0.583.
    const long whole = static_cast<long>(std::floor(w.e().time().time()));
    // deltaAngle keeps a step across the 0/360 seam small; a plain difference would jump by a full
    // circle there.
    const float turned = tv::math::deltaAngle(before, b.yaw());
    EXPECT_NEAR(turned, (whole % 3 == 0 ? 35.0f : -35.0f) / 60, 2e-3f) << "at " << w.e().time().time();
  }

  // The alert runs out 3.5 s after the sighting.
  while (w.e().time().time() - seenAt < 3.45) w.frames(1);
  EXPECT_GE(b.robot->detectionTimer, 0);
  // From 3.45 s, seven frames reach about 3.57 s, just past the limit.
  w.frames(7);
  EXPECT_LT(b.robot->detectionTimer, 0) << "patrolling again";
  // Home is about 8.5 away, 3.8 s at the slowest patrol speed of 2.261, so 5 s leaves room for a
  // slow start.
  w.seconds(5);
  EXPECT_LT(flatDistance(b.pos(), tv::Vec3(0)), 1.2f) << "back at its patrol point";
}

TEST(RobotAlert, ASightingDuringTheSearchStartsTheRunAgain) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.build();
  b.sight()->setEnabled(false);
  w.frames(10);
  w.putPlayer(tv::Vec3(0, 0, 6));
  b.sight()->UpdatePlayerLocation(w.player->transform().position(), 0);
  w.frames(14);  // tracking ends 0.2 s after the frame that saw the pulse
  w.putPlayer(tv::Vec3(25, 0, -25));
  // Running 6 units at 10.3 or more takes about 0.6 s, so the robot has arrived by now while some
  // 2 s of the alert remain.
  w.seconds(1.2f);
  ASSERT_FALSE(b.robot->playerLocation_known) << "searching";
  w.putPlayer(tv::Vec3(-5, 0, 0));
  b.sight()->UpdatePlayerLocation(w.player->transform().position(), 0);
  w.frames(2);
  // The first alert would stand near 2 here, so a value near 3.5 can only come from the second
  // sighting.
  EXPECT_NEAR(b.robot->detectionTimer, 3.5f, 0.05f);
  EXPECT_TRUE(b.robot->playerLocation_known) << "running again, toward the new spot";
}

TEST(RobotPatrol, CreepsForSixtyFramesAfterANewPointThenWalks) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.patrolPoint(tv::Vec3(12, 0, 0));
  w.build();
  b.sight()->setEnabled(false);
  w.frames(1);
  // Index 2 is the added patrol point, since the spawn points take 0 and 1. Setting it directly
  // bypasses ChooseNextTarget, so the creep count is put back to 0 by hand too.
  b.robot->moveTargetNum = 2;
  b.robot->turningFrameCount = 0;
  w.frames(30);
  EXPECT_NEAR(b.robot->agent->speed, 1.7f * 0.1f, 1e-5f) << "creeping at 0.17";
  w.frames(35);
  EXPECT_NEAR(b.robot->agent->speed, 1.7f * b.robot->patrolSpeed, 1e-5f);
  // 65 frames are past the sixty of the creep. The bounds are 1.7 x 1.33 and 1.7 x 1.54, the range
  // patrolSpeed has to stay in.
  EXPECT_GE(b.robot->agent->speed, 2.261f - 1e-3f);
  EXPECT_LE(b.robot->agent->speed, 2.618f + 1e-3f);
}

// The mates hold points 2 and 3. Of 4 points that leaves two free, which is not more than two, so
// all four stay open; of 5 it leaves three, and the choice narrows to 0, 1 and 4.
TEST(RobotPatrol, TheNextPointAvoidsMatesOnlyWhenMoreThanTwoStayFree) {
  struct Case {
    int points;
    std::set<int> expect;
  };
  for (auto c : {Case{4, {0, 1, 2, 3}}, Case{5, {0, 1, 4}}}) {
    RobotWorld w;
    Bot me = w.robot(tv::Vec3(0), tv::Vec3(1, 0, 0), "Me");
    Bot a = w.robot(tv::Vec3(5, 0, 0), tv::Vec3(5, 0, 1), "A");
    Bot bb = w.robot(tv::Vec3(-5, 0, 0), tv::Vec3(-5, 0, 1), "B");
    for (int i = 6; i < c.points; ++i) w.patrolPoint(tv::Vec3(0, 0, static_cast<float>(i)));
    w.build();
    w.frames(1);
    // Only the first `points` patrol points count here.
    me.robot->moveTarget.resize(static_cast<size_t>(c.points));
    a.robot->moveTargetNum = 2;
    bb.robot->moveTargetNum = 3;
    std::set<int> chosen;
    // Many calls, so that the set gathers every point the choice can give, and a held point that
    // slips through shows up as well.
    for (int i = 0; i < 400; ++i) {
      me.robot->ChooseNextTarget();
      chosen.insert(me.robot->moveTargetNum);
    }
    EXPECT_EQ(chosen, c.expect) << c.points << " points, two held by mates";
  }
}

// Between two patrolling robots the one with the longer way left yields. An alerted robot does not
// yield even with the longer way, and a hacked one is yielded to even by a robot with the shorter
// way.
TEST(RobotBump, WhoMakesWay) {
  struct Case {
    const char* what;
    bool meAlerted, otherHacked;
    float myWay, otherWay;
    bool iYield;
  };
  for (auto c : {Case{"both patrol, mine is longer", false, false, 12, 3, true},
                 Case{"both patrol, mine is shorter", false, false, 3, 12, false},
                 Case{"I am alerted", true, false, 12, 3, false},
                 Case{"the other is hacked, mine is shorter", false, true, 3, 12, true}}) {
    RobotWorld w;
    // The other's spawn points come first in the list, so it stays on them and nobody walks into it.
    Bot other = w.robot(tv::Vec3(0, 0, 3), tv::Vec3(0, 0, 3), "Other");
    Bot me = w.robot(tv::Vec3(0), tv::Vec3(0), "Me");
    w.build();
    // With both sights off, only the case's own flag can put a robot on alert.
    me.sight()->setEnabled(false);
    other.sight()->setEnabled(false);
    w.frames(2);
    // Both ways are straight lines from where the robots stand, so their lengths are myWay and
    // otherWay; the other starts at z = 3, hence the 3 added to its target.
    me.robot->agent->setDestination(tv::Vec3(c.myWay, 0, 0));
    other.robot->agent->setDestination(tv::Vec3(0, 0, 3 + c.otherWay));
    if (c.meAlerted) me.robot->detectionTimer = 2;
    other.robot->hacked = c.otherHacked;
    tv::Collision hit;
    hit.gameObject = other.go();
    me.robot->onCollisionEnter(hit);
    EXPECT_EQ(me.robot->CollisionCycling, c.iYield) << c.what;
    if (!c.iYield) continue;
    w.frames(2);
    EXPECT_FLOAT_EQ(me.robot->agent->speed, 0) << c.what << ": stands still";
    EXPECT_NEAR(me.robot->detectionTimer, -1, 0.02f) << "held at patrol";
    // 2 frames and 1.45 s make 1.483 s, just short of the 1.5 s wait; the 5 frames after it reach
    // 1.567 s.
    w.seconds(1.45f);
    EXPECT_TRUE(me.robot->CollisionCycling) << c.what;
    w.frames(5);
    EXPECT_FALSE(me.robot->CollisionCycling) << c.what << ": free after 1.5 s";
  }
}

TEST(RobotBump, AnOpenGateOrZoneDoorEndsTheAlert) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  tv::GameObject* door = w.wall(tv::Vec3(0, 0.75f, 10), tv::Vec3(2, 1.5f, 0.3f), 21);
  w.build();
  w.frames(2);
  // Left alone, this alert would last 3 s, so a timer below 0 one frame after the bump has to come
  // from the bump. The door stands 10 away, and the contact is handed in directly.
  b.robot->detectionTimer = 3;
  tv::Collision hit;
  hit.gameObject = door;
  b.robot->onCollisionEnter(hit);
  EXPECT_FLOAT_EQ(b.ray()->detectionDistance, 0) << "sight starts over";
  w.frames(1);
  EXPECT_LT(b.robot->detectionTimer, 0) << "patrolling on the next frame";
}

TEST(RobotRestart, BackOnASpawnPointWithPatrolPointsAroundWhereItStoodAndBlindForAMoment) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(2, 0, 0));
  w.patrolPoint(tv::Vec3(20, 0, 0));
  w.patrolPoint(tv::Vec3(-20, 0, 0));
  w.build();
  w.frames(2);
  EXPECT_EQ(b.robot->moveTarget.size(), 4u) << "both spawn points and the two within 35";
  // It chased far away, called by a terminal that moved its second spawn point to the avatar; the
  // restart rebuilds the list around that spot and puts the spawn point back where it was laid.
  tv::GameObject* spawn2 = b.holder->transform().child(2)->gameObject();
  spawn2->transform().setPosition(tv::Vec3(22, 0, 6));
  // From here the point at x = 20 is about 5.4 away and the one at x = -20 about 42.3, past the 35
  // limit. With the two spawn points that makes 3.
  b.robot->transform()->setPosition(tv::Vec3(22, 0, 5));
  b.robot->killPlayer();
  b.robot->Reset();
  EXPECT_LT(flatDistance(spawn2->transform().position(), tv::Vec3(2, 0, 0)), 1e-4f);
  // A set of addresses counts distinct points, so a point listed twice would not hide a missing
  // one.
  std::set<tv::GameObject*> points;
  for (auto& p : b.robot->moveTarget) points.insert(p.get());
  EXPECT_EQ(points.size(), 3u) << "the far point is left out, the spawn points always stay";
  const tv::Vec3 at = b.pos();
  EXPECT_TRUE(flatDistance(at, tv::Vec3(0)) < 1e-4f || flatDistance(at, tv::Vec3(2, 0, 0)) < 1e-4f);
  EXPECT_TRUE(tv::math::approxEqual(b.robot->robotBody->transform().localEulerAngles(), tv::Vec3(0, 90, 0)));
  EXPECT_FALSE(b.sight()->gameObject()->activeSelf());
  EXPECT_TRUE(b.robot->playerCaught) << "held until the routine lets go";
  w.frames(3);
  EXPECT_FALSE(b.robot->playerCaught);
  EXPECT_FALSE(b.sight()->gameObject()->activeSelf()) << "blind for 0.133 s";
  // 3 + 6 frames are 0.15 s, just over the 0.133 s of blindness; the check before stood at 0.05 s.
  w.frames(6);
  EXPECT_TRUE(b.sight()->gameObject()->activeSelf());
  EXPECT_LT(b.robot->detectionTimer, 0);
  EXPECT_FALSE(b.robot->hacked);
}

TEST(RobotFaults, NoPatrolPointsOrNoSpeechLogsOnceAndStandsStill) {
  RobotWorld w;
  // A holder without spawn points: nothing to walk to.
  tv::GameObject* holder = w.make("Lonely", "Untagged", tv::Vec3(0), w.group);
  tv::GameObject* r = w.e().instantiate("securityRobot", &holder->transform());
  r->transform().setPosition(tv::Vec3(3, 0, 3));
  enemySc* robot = r->getComponent<enemySc>();
  robot->speechClips.clear();
  w.build();
  w.seconds(2);
  EXPECT_LT(flatDistance(robot->transform()->position(), tv::Vec3(3, 0, 3)), 0.05f);
  EXPECT_EQ(w.e().log().count("has no patrol points"), 1);
  robot->speechTimer = 1;
  robot->PlayAudio("engage");
  // The timer is set again so that both calls start alike, and the count of 1 does not hang on
  // what the first call left in it.
  robot->speechTimer = 1;
  robot->PlayAudio("engage");
  EXPECT_EQ(w.e().log().count("has no speech clips"), 1);
  // The list is empty here, so the choice has to return without picking an index.
  robot->ChooseNextTarget();
  robot->moveTargetNum = 5;  // as a terminal might set it
  w.frames(3);
  EXPECT_EQ(robot->PatrolPoint(robot->moveTargetNum), nullptr) << "no index past the end";
}

TEST(RobotFaults, MatesDestroyedWithTheirSectionArePassedOver) {
  RobotWorld w;
  Bot me = w.robot(tv::Vec3(0), tv::Vec3(0), "Me");
  Bot near = w.robot(tv::Vec3(2, 0, 0), tv::Vec3(2, 0, 0), "Near");
  Bot far = w.robot(tv::Vec3(9, 0, 0), tv::Vec3(9, 0, 0), "Far");
  w.build();
  w.frames(2);
  ASSERT_EQ(me.robot->enemies_scripts.size(), 2u);
  // Near was the closer mate, 2 away against 9, so finding Far proves that the destroyed one is
  // skipped.
  w.e().destroyImmediate(near.holder);
  me.robot->NearestBot(true);
  EXPECT_EQ(me.robot->enemy_script_hackRescue.get(), far.robot);
  EXPECT_TRUE(far.robot->helpHackedObject);
  for (int i = 0; i < 20; ++i) me.robot->ChooseNextTarget();
  w.e().destroyImmediate(far.holder);
  me.robot->NearestBot(true);
  me.robot->ChooseNextTarget();
  // The earlier pick was Far, so the call has to clear the reference when it finds nobody, not
  // keep the last mate.
  EXPECT_FALSE(me.robot->enemy_script_hackRescue) << "nobody left to call";
  w.frames(5);
}
