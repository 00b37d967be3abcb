// The drone: its walk over the patrol points, the cone's looks, the glide between the zone doors,
// the call to the nearest free robot, rewind and restart, and its two line decorations.
#include <gtest/gtest.h>

#include <vector>

#include "core/doorScript.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "opposition/Drone_CircleViz.h"
#include "opposition/Drone_ExtraViz.h"
#include "opposition/Enemy_Collider.h"
#include "opposition/drone_enemy.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {

struct DroneRig {
  drone_enemy* drone = nullptr;
  std::vector<tv::GameObject*> points;
  Enemy_Collider* cone() const { return drone->enemy_col.get(); }
  tv::Vec3 pos() const { return drone->transform()->position(); }
  tv::Material* coneMat() const {
    auto* mr = drone->enemy_col_meshRenderer.get();
    return mr && !mr->materials.empty() ? mr->materials[0].get() : nullptr;
  }
  tv::Material* mat(int i) const { return drone->mats[static_cast<size_t>(i)].get(); }
};

// A drone of the level's template at height 8 over its points, and zone doors at the given x.
DroneRig drone(RobotWorld& w, const std::vector<tv::Vec3>& pts, std::vector<float> doorsX = {-20, 20}) {
  DroneRig r;
  for (float x : doorsX) w.make("Door", "Untagged", tv::Vec3(x, 0, 0))->addComponent<doorScript>();
  tv::GameObject* d = w.e().instantiate("drone", tv::Vec3(0, 8, 0), tv::Quat(1, 0, 0, 0));
  EXPECT_TRUE(d) << "the drone template";
  r.drone = d->getComponent<drone_enemy>();
  for (tv::Vec3 p : pts) {
    r.points.push_back(w.make("DronePoint", "Untagged", p));
    r.drone->moveTarget.emplace_back(r.points.back());
  }
  return r;
}

void see(DroneRig& r, tv::Vec3 where) {
  r.cone()->playerCollide = true;
  r.cone()->playerLastLocation = where;
}

}  // namespace

TEST(Drone, PatrolIndexWalksBackAndForth) {
  struct Case {
    int count;
    std::vector<int> expected;
  } cases[] = {{3, {1, 2, 1, 0, 1, 2, 1, 0}}, {2, {1, 0, 1, 0}}};
  for (const Case& c : cases) {
    int index = 0;
    bool up = false;  // the default walks down first and turns at once
    std::vector<int> seen;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      drone_enemy::AdvancePatrol(index, up, c.count);
      seen.push_back(index);
    }
    EXPECT_EQ(seen, c.expected) << c.count << " points";
  }
}

TEST(Drone, FliesItsPatrolAtItsHeightHoveringJustOverAFifthOfASecondAtEachPoint) {
  RobotWorld w;
  DroneRig r = drone(w, {tv::Vec3(-4, 0, 0), tv::Vec3(4, 0, 0)});
  w.build();
  w.frames(1);
  EXPECT_NEAR(r.pos().y, 8, 1e-4f) << "placed on the segment at its own height";
  EXPECT_LE(std::abs(r.pos().x), 4.001f);
  EXPECT_EQ(r.coneMat(), r.mat(0)) << "patrolling after the first step";
  // Fly to point 0 and count the physics steps it hovers there.
  int hoverSteps = 0, index = r.drone->moveTargetNum;
  for (int i = 0; i < 60 * 30 && r.drone->moveTargetNum == index; ++i) {
    w.frames(1);
    if (tv::math::distance(tv::Vec3(r.pos().x, 0, r.pos().z),
                           r.points[static_cast<size_t>(index)]->transform().position()) <= 0.2f)
      ++hoverSteps;
  }
  EXPECT_NE(r.drone->moveTargetNum, index) << "moved on";
  EXPECT_GE(hoverSteps, 36);
  EXPECT_LE(hoverSteps, 40) << "0.6 s of steps within 0.2 of the point";
  EXPECT_NEAR(r.pos().y, 8, 1e-4f);
}

TEST(Drone, SeeingTheAvatarGlidesOnlyStrictlyBetweenTheDoorsAndHoldsAnAlertLook) {
  RobotWorld w;
  DroneRig r = drone(w, {tv::Vec3(0, 0, 0), tv::Vec3(0, 0, 6)}, {-5, 5});
  w.build();
  w.frames(2);
  r.drone->transform()->setPosition(tv::Vec3(4.98f, 8, 0));
  see(r, tv::Vec3(30, 0, 0));
  w.frames(1);
  EXPECT_NEAR(r.pos().x, 5.03f, 1e-3f) << "one step of 0.05 may carry it past the door";
  EXPECT_EQ(r.coneMat(), r.mat(1));
  for (int i = 0; i < 30; ++i) {
    see(r, tv::Vec3(30, 0, 0));
    w.frames(1);
  }
  EXPECT_NEAR(r.pos().x, 5.03f, 1e-3f) << "beyond the door it no longer moves while it sees";
  r.drone->transform()->setPosition(tv::Vec3(-4.9f, 8, 0));
  see(r, tv::Vec3(-30, 0, 0));
  w.frames(1);
  EXPECT_NEAR(r.pos().x, -4.95f, 1e-3f);

  // Out of sight: 3.5 s of the alert look in place, then the patrol again.
  r.cone()->playerCollide = false;
  const tv::Vec3 held = r.pos();
  w.seconds(3.4f);
  EXPECT_EQ(r.coneMat(), r.mat(2));
  EXPECT_TRUE(tv::math::approxEqual(r.pos(), held));
  w.seconds(0.2f);
  EXPECT_EQ(r.coneMat(), r.mat(0));
  w.frames(2);
  EXPECT_FALSE(tv::math::approxEqual(r.pos(), held)) << "patrolling again";
}

TEST(Drone, CallsTheNearestFreeRobotOnlyAfterTwoSecondsAndLeavesAHuntingOneAlone) {
  RobotWorld w;
  Bot nearHacked = w.robot(tv::Vec3(1, 0, 2), tv::Vec3(1, 0, 2), "NearHacked");
  Bot mid = w.robot(tv::Vec3(6, 0, 0), tv::Vec3(6, 0, 0), "Mid");
  Bot far = w.robot(tv::Vec3(-14, 0, 0), tv::Vec3(-14, 0, 0), "Far");
  DroneRig r = drone(w, {tv::Vec3(0), tv::Vec3(0, 0, 1)});
  w.build(tv::Vec3(0, 0, -25));
  w.frames(2);
  nearHacked.robot->hacked = true;
  for (Bot* b : {&nearHacked, &mid, &far}) b->robot->detectionTimer = -1;

  see(r, tv::Vec3(3, 0, -5));
  w.frames(1);
  EXPECT_LT(mid.robot->detectionTimer, 0) << "no call within the first 2 s of play";

  w.seconds(2);
  mid.robot->detectionTimer = -1;
  far.robot->detectionTimer = -1;
  r.cone()->playerCollide = false;
  w.frames(1);
  see(r, tv::Vec3(3, 0, -5));
  w.frames(1);
  EXPECT_NEAR(mid.robot->detectionTimer, 2 * mid.robot->detectionSpinTimeAmount, 0.05f) << "the nearest not hacked";
  EXPECT_TRUE(tv::math::approxEqual(mid.sight()->playerLastLocation, tv::Vec3(3, 0, -5)));
  EXPECT_LT(far.robot->detectionTimer, 0);
  EXPECT_LT(nearHacked.robot->detectionTimer, 0);

  // Already hunting with the avatar's place known: left alone, and nobody else is tried.
  mid.robot->detectionTimer = 1;
  mid.robot->playerLocation_known = true;
  far.robot->detectionTimer = -1;
  see(r, tv::Vec3(3, 0, -5));
  w.frames(1);
  EXPECT_LT(far.robot->detectionTimer, 0);
}

TEST(Drone, RewindShowsPastFramesAndPlaysOnInTheSameDirectionARestartKeepsItsPlace) {
  RobotWorld w;
  DroneRig r = drone(w, {tv::Vec3(-3, 0, 0), tv::Vec3(0, 0, 0), tv::Vec3(3, 0, 0)});
  w.build();
  w.frames(2);
  ASSERT_EQ(r.drone->playerPastPositions.length(), w.hub->GetPastFrames());
  r.drone->moveTargetNum = 2;
  r.drone->moveTargetNumInc = true;
  w.seconds(1);
  const int frame = 508 - 30;
  const tv::Vec3 then = r.drone->playerPastPositions[frame];
  r.drone->moveTargetNum = 0;  // somewhere else now
  r.drone->moveTargetNumInc = false;
  r.drone->InitiateRecall(frame);
  EXPECT_TRUE(r.drone->recalling);
  EXPECT_FALSE(r.cone()->enabled());
  EXPECT_TRUE(tv::math::approxEqual(r.pos(), then));
  EXPECT_EQ(r.drone->moveTargetNum, 2) << "heading for point 2 then";
  r.drone->ExitRecall();
  EXPECT_TRUE(r.cone()->enabled());
  EXPECT_FALSE(r.drone->moveTargetNumInc) << "the direction is not recorded";
  const float before = r.pos().x;
  w.frames(10);
  EXPECT_GT(r.pos().x, before) << "resumes toward point 2";

  r.drone->detectionTimer = 2;
  r.drone->playTime = 30;
  see(r, tv::Vec3(0));
  const tv::Vec3 here = r.pos();
  r.drone->Reset();
  EXPECT_FLOAT_EQ(r.drone->detectionTimer, -5);
  EXPECT_FLOAT_EQ(r.drone->playTime, 0);
  EXPECT_FALSE(r.cone()->playerCollide);
  EXPECT_TRUE(tv::math::approxEqual(r.pos(), here));
}

TEST(Drone, MissingPointsOrDoorsLogAndDegrade) {
  RobotWorld w;
  Bot bot = w.robot(tv::Vec3(6, 0, 0), tv::Vec3(6, 0, 0));
  DroneRig r = drone(w, {tv::Vec3(2, 0, 2)}, {3});
  w.build(tv::Vec3(0, 0, -25));
  w.frames(2);
  EXPECT_TRUE(w.e().log().contains("fewer than two patrol points"));
  EXPECT_TRUE(w.e().log().contains("never chases"));
  const tv::Vec3 start = r.pos();
  w.seconds(3);
  EXPECT_TRUE(tv::math::approxEqual(r.pos(), start)) << "hovers in place";
  bot.robot->detectionTimer = -1;
  see(r, tv::Vec3(10, 0, 0));
  w.frames(1);
  EXPECT_TRUE(tv::math::approxEqual(r.pos(), start)) << "no chase without two doors";
  EXPECT_GT(bot.robot->detectionTimer, 0) << "but it still calls a robot";
}

TEST(Drone, RingAndBeams) {
  RobotWorld w;
  DroneRig r = drone(w, {tv::Vec3(0), tv::Vec3(1, 0, 0)});
  w.build();
  w.frames(1);
  auto* ring = r.drone->gameObject()->getComponentInChildren<Drone_CircleViz>()->lr.get();
  ASSERT_EQ(ring->positionCount(), 24);
  EXPECT_TRUE(tv::math::approxEqual(ring->positions.front(), ring->positions.back())) << "closed";
  EXPECT_TRUE(tv::math::approxEqual(ring->positions[0], tv::Vec3(3.95f, -8, 0)));
  auto* beams = r.drone->gameObject()->getComponentInChildren<Drone_ExtraViz>()->lr.get();
  ASSERT_EQ(beams->positionCount(), 16);
  w.seconds(2);
  int visible = 0;
  for (int i = 0; i < 8; ++i)
    if (tv::math::magnitude(beams->positions[static_cast<size_t>(2 * i + 1)] -
                            beams->positions[static_cast<size_t>(2 * i)]) > 1)
      ++visible;
  EXPECT_EQ(visible, 7) << "pair 0 stays at the origin";
}

// The cone sees what it shows: the avatar standing inside its drawn rim or on it is seen; a
// little past the rim it is not. (Held still: the drone's spin would turn the cone away.)
TEST(Drone, TheConeSeesOutToItsDrawnRim) {
  struct Case {
    float rim;  // fraction of the drawn radius (3.95) where the avatar stands
    bool seen;
  } cases[] = {{0.2f, true}, {0.85f, true}, {1.0f, true}, {1.15f, false}};
  for (const Case& c : cases) {
    RobotWorld w;
    DroneRig r = drone(w, {tv::Vec3(-4, 0, 0), tv::Vec3(4, 0, 0)});
    w.build();
    w.frames(2);
    r.drone->setEnabled(false);
    // Across the tilt, on the drawn cone's floor ring (its local x is level in the world).
    const tv::Vec3 rim = r.cone()->transform()->transformPoint(tv::Vec3(3.95f * c.rim, -8, 0));
    w.putPlayer(tv::Vec3(rim.x, 0, rim.z));
    w.frames(3);
    EXPECT_EQ(r.cone()->playerCollide, c.seen) << c.rim << " of the drawn radius";
  }
}

// The beams are decoration: their flicker keeps its own stream, so a drone in a section never
// shifts the draws the robots patrol by.
TEST(Drone, TheBeamsFlickerWithoutDrawingFromTheEnginesStream) {
  RobotWorld w;
  drone(w, {tv::Vec3(0), tv::Vec3(1, 0, 0)});
  w.build();
  w.frames(1);
  tv::Random untouched = w.e().random();
  w.seconds(2);
  EXPECT_EQ(w.e().random().value(), untouched.value());
}
