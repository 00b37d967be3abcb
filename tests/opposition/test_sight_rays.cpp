// Sight rays: what one cast sees, the one-step pulse of a sighting, the decoy, and the reach that
// shrinks to nothing and grows back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Material.h"
#include "opposition/Enemy_Collider.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {
// Polls the flag in every physics step, as the avatar does (made before the sight, as the level
// makes the avatar before its robots).
struct Poller : tv::Behaviour {
  Enemy_lines_parent* sight = nullptr;
  std::vector<bool> seen;
  void fixedUpdate() override {
    if (sight) seen.push_back(sight->playerDetected);
  }
};

// A bare sight at the origin: one ray looking along +z, its casts from 0.7 above it.
struct SightWorld : RobotWorld {
  Enemy_lines_parent* sight = nullptr;
  enemy_lines* ray = nullptr;
  Poller* poll = nullptr;
  explicit SightWorld(bool withPoller = false) {
    if (withPoller) poll = make("Poller")->addComponent<Poller>();
    tv::GameObject* s = make("Sight");
    sight = s->addComponent<Enemy_lines_parent>();
    ray = make("Ray", "Untagged", tv::Vec3(0), s)->addComponent<enemy_lines>();
    if (poll) poll->sight = sight;
  }
  // One physics step that casts the ray.
  void cast() {
    sight->lineUpdateCounter = Enemy_lines_parent::lineUpdateFrequency - 1;
    frames(1);
  }
  // The avatar's capsule (radius 0.3) placed so that a level cast meets it `hitAt` from the origin.
  void avatarAt(float hitAt, float degreesOff) {
    const float d = hitAt + 0.3f, a = degreesOff * tv::kDeg2Rad;
    putPlayer(tv::Vec3(std::sin(a) * d, 0, std::cos(a) * d));
  }
};
}  // namespace

TEST(SightRays, OneCastSeesWithinThirtyDegreesAndTheReachUnlessAWallIsInTheWay) {
  struct Case {
    const char* what;
    float hitAt, degrees;
    bool wall;
    bool seen;
  };
  for (auto c : {Case{"7.4 away, 29 degrees off", 7.4f, 29, false, true},
                 Case{"7.4 away, 31 degrees off", 7.4f, 31, false, false},
                 Case{"7.6 away, straight ahead", 7.6f, 0, false, false}, Case{"behind a wall", 7.4f, 0, true, false},
                 Case{"close, straight ahead", 1.0f, 0, false, true}}) {
    SightWorld w;
    if (c.wall) w.wall(tv::Vec3(0, 0.75f, 4), tv::Vec3(3, 1.5f, 0.3f));
    w.build();
    w.avatarAt(c.hitAt, c.degrees);
    w.frames(2);
    w.cast();
    EXPECT_EQ(w.sight->playerDetected, c.seen) << c.what;
    EXPECT_EQ(w.sight->seeingDummy, !c.seen) << c.what << ": a sighting of the avatar itself";
    if (c.seen) {
      EXPECT_NEAR(w.ray->distance, c.hitAt, 0.02f) << c.what;
      EXPECT_TRUE(tv::math::approxEqual(w.sight->playerLastLocation, w.player->transform().position())) << c.what;
    } else if (c.wall) {
      EXPECT_NEAR(w.ray->distance, 4 - 0.15f, 0.02f) << "the cast stops at the wall";
    }
  }
}

TEST(SightRays, ASightingIsAPulseOfOnePhysicsStep) {
  SightWorld w(/*withPoller=*/true);
  w.build();
  w.avatarAt(3, 0);
  w.sight->lineUpdateCounter = -1000;  // no casts but the ones below
  w.frames(2);
  w.sight->lineUpdateCounter = Enemy_lines_parent::lineUpdateFrequency - 1;
  w.frames(1);  // the poller runs before the cast in this step
  w.sight->lineUpdateCounter = -1000;
  w.putPlayer(tv::Vec3(0, 0, -30));
  EXPECT_TRUE(w.sight->playerDetected) << "still up for the robot's frame";
  w.frames(1);
  EXPECT_FALSE(w.sight->playerDetected) << "down after one step length";
  w.frames(3);
  ASSERT_EQ(w.poll->seen.size(), 7u);
  EXPECT_EQ(w.poll->seen, (std::vector<bool>{false, false, false, true, false, false, false}))
      << "exactly one physics step sees it";
}

TEST(SightRays, TheDecoyInFrontCountsAsADecoySighting) {
  SightWorld w;
  tv::GameObject* decoy = w.make("Decoy", "dummyPlayer", tv::Vec3(0, 0.5f, 3));
  decoy->layer = 10;
  decoy->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(0.6f, 1, 0.6f));
  w.build();
  w.avatarAt(6, 0);
  w.frames(2);
  w.cast();
  EXPECT_TRUE(w.sight->playerDetected);
  EXPECT_TRUE(w.sight->seeingDummy);
  EXPECT_NEAR(w.sight->playerLastLocation.z, 3, 1e-4f) << "the decoy's spot";
  w.e().destroyImmediate(decoy);
  w.frames(2);
  w.cast();
  EXPECT_FALSE(w.sight->seeingDummy) << "then the avatar itself";
}

TEST(SightRays, AfterAShrinkTheReachGrowsCastByCastAndDrivesTheCone) {
  SightWorld w;
  auto cone = std::make_shared<tv::Material>("Unlit/Transparent");
  w.ray->sightconeGPU_Mat = cone;
  w.build();
  w.avatarAt(1.0f, 0);
  w.sight->lineUpdateCounter = -100000;
  w.frames(2);
  w.sight->Unhack_GradualLine();
  EXPECT_FLOAT_EQ(cone->getFloat("_DetectionDistance", -1), 0) << "nothing at all right after the shrink";
  EXPECT_FALSE(w.sight->playerDetected);
  int castsToSee = 0;
  float last = 0;
  while (!w.sight->playerDetected && castsToSee < 200) {
    w.sight->CheckLine_IncrementIndex();
    ++castsToSee;
    const float reach = cone->getFloat("_DetectionDistance", -1);
    EXPECT_GE(reach, last) << "the cone grows with the reach";
    EXPECT_FLOAT_EQ(reach, w.ray->detectionDistance);
    last = reach;
  }
  // The shrink's own cast had zero reach; k casts later the reach is 7.5 x 0.55 x k / 60, so a
  // hit 1.0 away needs 15 of them.
  EXPECT_EQ(castsToSee, 15);
  w.sight->LinesLengthsToFull();
  w.sight->CheckLine_IncrementIndex();
  EXPECT_FLOAT_EQ(w.ray->detectionDistance, 7.5f) << "a drone's alert gives full reach at the next cast";
  EXPECT_FLOAT_EQ(cone->getFloat("_DetectionDistance", -1), 7.5f);
  // A cone given a new material hears the reach at the next cast, unchanged as the reach is.
  auto fresh = std::make_shared<tv::Material>("Unlit/Transparent");
  w.ray->sightconeGPU_Mat = fresh;
  w.sight->CheckLine_IncrementIndex();
  EXPECT_FLOAT_EQ(fresh->getFloat("_DetectionDistance", -1), 7.5f);
  // So does one made after the last was dropped, though it may stand where that one stood.
  const tv::Material* dropped = fresh.get();
  fresh.reset();
  w.ray->sightconeGPU_Mat.reset();
  auto again = std::make_shared<tv::Material>("Unlit/Transparent");
  w.ray->sightconeGPU_Mat = again;
  w.sight->CheckLine_IncrementIndex();
  EXPECT_FLOAT_EQ(again->getFloat("_DetectionDistance", -1), 7.5f) << (again.get() == dropped ? "same place" : "");
}

TEST(SightRays, RaysTakeTurnsOneCastEveryThirdStep) {
  SightWorld w;
  enemy_lines* second = w.make("Ray2", "Untagged", tv::Vec3(0), w.sight->gameObject())->addComponent<enemy_lines>();
  w.build();
  w.frames(1);
  ASSERT_EQ(w.sight->enemy_lines_children.size(), 2u);
  w.sight->lineUpdateCounter = 0;
  w.sight->currentLineNum = 0;
  w.ray->distance = second->distance = -1;
  w.frames(2);
  EXPECT_EQ(w.ray->distance, -1) << "no cast in the first two steps";
  w.frames(1);
  EXPECT_NE(w.ray->distance, -1);
  EXPECT_EQ(second->distance, -1);
  w.frames(3);
  EXPECT_NE(second->distance, -1) << "the next ray three steps later";
  EXPECT_EQ(w.sight->currentLineNum, 0) << "wrapped around";
}

TEST(ConeTrigger, NotesTheAvatarInsideForHalfASecondAfterItsLastTouchAndMeetsNothingElse) {
  RobotWorld w;
  Bot b = w.robot(tv::Vec3(0), tv::Vec3(0));
  w.wall(tv::Vec3(0, 0.75f, 5), tv::Vec3(4, 1.5f, 0.3f));
  w.build(tv::Vec3(0, 0, -10));
  b.sight()->setEnabled(false);
  w.frames(3);
  Enemy_Collider* cone = b.robot->enemy_collider.get();
  ASSERT_TRUE(cone);
  EXPECT_EQ(cone->gameObject()->layer, Enemy_Collider::kConeLayer);
  EXPECT_FALSE(cone->playerCollide) << "the wall and the floor inside the cone do not count";
  const size_t pairsAlone = w.e().service<tv::Physics>()->contactPairCount();
  w.putPlayer(tv::Vec3(0.5f, 0, 2.5f));
  w.frames(2);
  EXPECT_TRUE(cone->playerCollide);
  EXPECT_NEAR(cone->playerLastLocation.z, 2.5f, 1e-4f);
  EXPECT_EQ(w.e().service<tv::Physics>()->contactPairCount(), pairsAlone + 1) << "only the avatar meets the cone";
  w.putPlayer(tv::Vec3(0, 0, -10));
  w.frames(2);
  EXPECT_FALSE(cone->playerCollide) << "leaving clears it at once";
  // A touch that the physics stops reporting (the cone switched off) fades after half a second.
  w.putPlayer(tv::Vec3(0.5f, 0, 2.5f));
  w.frames(2);
  ASSERT_TRUE(cone->playerCollide);
  cone->gameObject()->getComponent<tv::BoxCollider>()->setEnabled(false);
  w.seconds(0.4f);
  EXPECT_TRUE(cone->playerCollide);
  w.seconds(0.2f);
  EXPECT_FALSE(cone->playerCollide);
  cone->playerCollide = true;
  cone->Reset();
  EXPECT_FALSE(cone->playerCollide);
}
