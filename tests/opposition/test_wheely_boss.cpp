// The wheeled boss in a small world of its own: the attack cycle's timing and its jump home, the
// charge's aim, rewind and death, and its attacks (laser reach and kill, fist boxes, the arms).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CubeMover.h"
#include "effects/Camera_Shake_Method.h"
#include "engine/anim/IKSolver.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "opposition/Boss_HandMovements.h"
#include "opposition/Boss_Laser.h"
#include "opposition/Boss_smallWheelSpin.h"
#include "opposition/WheelyBoss_script.h"
#include "opposition/Wheely_boss_hand_collider.h"
#include "support/AvatarWorld.h"

using namespace tv::test;
using BossState = WheelyBoss_script::BossState;

namespace {

struct BossWorld {
  AvatarWorld w;
  WheelyBoss_script* boss = nullptr;
  Boss_Laser* laser = nullptr;
  Boss_HandMovements* arm = nullptr;
  Boss_smallWheelSpin* wheel = nullptr;
  tv::IKSolver* ik = nullptr;
  Wheely_boss_hand_collider* fist = nullptr;

  // A child at a world position.
  tv::GameObject* child(const std::string& name, tv::Vec3 at, tv::GameObject* parent) {
    tv::GameObject* g = w.e().createObject(name, &parent->transform());
    g->transform().setPosition(at);
    return g;
  }

  // withParts: a laser (aiming along +z), an arm on a wheel with a solver and a fist box.
  explicit BossWorld(bool withParts, tv::Vec3 avatarAt = tv::Vec3(0, 0, 40)) {
    w.walkableFloor(tv::Vec3(0), 200);
    tv::GameObject* b = w.make("WheelyBoss", "Boss", tv::Vec3(0));
    auto* agent = b->addComponent<tv::NavMeshAgent>();
    agent->radius = 1;
    agent->acceleration = 40;
    boss = b->addComponent<WheelyBoss_script>();
    if (withParts) {
      tv::GameObject* l = child("Laser", tv::Vec3(0, -0.6f, 1), b);
      l->addComponent<tv::LineRenderer>();
      child("Aim", tv::Vec3(0, -0.6f, 11), l);
      laser = l->addComponent<Boss_Laser>();
      tv::GameObject* wh = child("Wheel", tv::Vec3(3, 3, 0), b);
      wheel = wh->addComponent<Boss_smallWheelSpin>();
      tv::GameObject* target = child("Reach", tv::Vec3(3, 3, 3), wh);
      tv::GameObject* shoulder = child("Shoulder", tv::Vec3(3, 3, 0), wh);
      tv::GameObject* elbow = child("Elbow", tv::Vec3(3, 3, 2), shoulder);
      tv::GameObject* hand = child("Hand", tv::Vec3(3, 3, 4), elbow);
      ik = hand->addComponent<tv::IKSolver>();
      ik->target = target;
      arm = hand->addComponent<Boss_HandMovements>();
      arm->punchingHeightRange = 3;
      tv::GameObject* f = child("Fist", tv::Vec3(3, 3, 4), hand);
      f->addComponent<tv::BoxCollider>();
      fist = f->addComponent<Wheely_boss_hand_collider>();
    }
    w.build(avatarAt);
    w.cam->addComponent<Camera_Shake_Method>();
    w.frames(2);
  }
  float seconds(int frames) const { return frames * kDt; }
  void place(tv::Vec3 p) {
    w.player->transform().setPosition(p);
    w.hub->raycastPoint = p;
  }
};

}  // namespace

TEST(WheelyBoss, CycleTimesAndTheJumpEndsNearHome) {
  BossWorld b(false);
  b.boss->ResetBoss();
  // Frames in each state until the next change, over one whole cycle.
  std::vector<std::pair<BossState, int>> runs{{b.boss->currentState, 0}};
  float farthestJumpEnd = 0;
  for (int i = 0; i < 60 * 62; ++i) {
    // The avatar steps out from under the landing (one that stays is crushed).
    if (b.boss->currentState == BossState::Jumping && b.boss->timer > 9.6f) b.place(tv::Vec3(20, 0, 20));
    b.w.frames(1);
    if (b.boss->currentState != runs.back().first) {
      if (runs.back().first == BossState::Jumping)
        farthestJumpEnd =
            std::max(farthestJumpEnd, tv::math::distance(b.boss->transform()->position(), b.boss->initPosition));
      runs.push_back({b.boss->currentState, 0});
    }
    ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 6u);
  // Idle runs twice at the start (one run here), then Laser, Idle, Punching, Jumping, Idle.
  struct {
    BossState state;
    float seconds, slack;
  } want[] = {{BossState::Idle, 4.21f, 0.05f},      {BossState::Laser, 12.63f, 0.05f},
              {BossState::Idle, 2.105f, 0.05f},     {BossState::Punching, 12.63f, 0.05f},
              {BossState::Jumping, 11.316f, -1.0f}, {BossState::Idle, 2.105f, 0.05f}};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(runs[k].first, want[k].state) << k;
    if (want[k].slack > 0)
      EXPECT_NEAR(b.seconds(runs[k].second), want[k].seconds, want[k].slack) << k;
    else
      EXPECT_GE(b.seconds(runs[k].second), want[k].seconds - 0.02f) << "the jump lasts at least 11.316 s";
  }
  EXPECT_LE(farthestJumpEnd, 2.0f) << "a jump ends only within 2 units of home";
  bool said = false;
  for (const std::string& l : b.w.e().log().lines()) said |= l.find("no Boss_Laser") != std::string::npos;
  EXPECT_TRUE(said) << "a boss without a laser says so (once) and records zeros";
  EXPECT_FLOAT_EQ(b.boss->pastLaserDistance.newest(), 0);
}

TEST(WheelyBoss, ChargeHeadsForWhereTheAvatarStoodAtTheAimWindowsEnd) {
  BossWorld b(false, tv::Vec3(0, 0, 25));
  b.boss->currentState = BossState::Punching;
  b.boss->attackStateNum = 4;
  b.boss->timer = 0.5f;
  // The avatar walks sideways through the aim window and beyond.
  tv::Vec3 atAimEnd;
  for (int i = 0; i < 60 * 3; ++i) {
    b.place(tv::Vec3(-10 + i * 0.1f, 0, 25));
    if (b.boss->timer < 2) atAimEnd = b.w.player->transform().position();
    b.w.frames(1);
  }
  auto* agent = b.boss->getComponent<tv::NavMeshAgent>();
  EXPECT_GT(b.boss->timer, 3);
  EXPECT_FLOAT_EQ(agent->speed, 10);
  EXPECT_LT(tv::math::distance(agent->destination(), atAimEnd), 0.5f) << "the charge keeps the last aimed point";
  EXPECT_GT(tv::math::distance(agent->destination(), b.w.player->transform().position()), 5);
}

TEST(WheelyBoss, RewindRestoresWithoutAShakeAndDeathFreezesTheParts) {
  BossWorld b(true);
  b.boss->currentState = BossState::Jumping;
  b.boss->attackStateNum = 0;
  b.boss->timer = 9.1f;
  b.w.frames(20);  // through the drop and the landing
  tv::GameObject* cam = b.w.cam;
  const int frame = b.boss->pastTimers.length() - 4;  // mid-drop, before the landing
  const float then = b.boss->pastTimers[frame];
  ASSERT_GT(then, 9.3f);
  ASSERT_LT(then, 9.5f);
  b.w.frames(80);  // the landing shake is over; that frame is now 80 older
  const int past = frame - 80;
  const tv::Vec3 calm = cam->transform().eulerAngles();
  b.w.e().time().setTimeScale(0);
  b.boss->InitiateRecall(past);
  EXPECT_FLOAT_EQ(b.boss->timer, then);
  EXPECT_EQ(b.boss->currentState, BossState::Jumping);
  EXPECT_TRUE(tv::math::approxEqual(b.boss->transform()->position(), b.boss->pastPositions[past]));
  b.w.frames(3);
  EXPECT_TRUE(tv::math::approxEqual(cam->transform().eulerAngles(), calm)) << "no shake while shown from the past";
  b.boss->ExitRecall();
  b.w.e().time().setTimeScale(1);

  // The laser's phase comes back to every laser from laser 0's record.
  b.laser->laserDistance = 123;
  b.laser->laserOnTimer = 4;
  b.w.frames(2);
  b.boss->InitiateRecall(b.boss->pastTimers.length() - 1);
  EXPECT_NEAR(b.laser->laserDistance, b.boss->pastLaserDistance.newest(), 1e-4f);
  b.boss->ExitRecall();

  b.w.avatar->alive = false;
  b.w.frames(2);
  EXPECT_FALSE(b.laser->enabled());
  EXPECT_FALSE(b.arm->enabled());
  EXPECT_FALSE(b.wheel->enabled());
  EXPECT_FALSE(b.ik->enabled());
  const float t = b.boss->timer;
  b.w.frames(10);
  EXPECT_GT(b.boss->timer, t) << "the cycle clock runs on until the restart";
}

TEST(WheelyBoss, LaserKillsOnlyRedAndUnshieldedAndWhileRetracting) {
  struct Case {
    const char* what;
    float length;  // beam length at the test frame
    bool on;       // boss in the laser phase
    bool wall;     // a wall between boss and avatar
    bool kills;
  } cases[] = {
      {"white at 100", 99.5f, true, false, false},
      {"red above 100", 102, true, false, true},
      {"red, behind a wall", 300, true, true, false},
      {"retracting from 500, 2.1 s in", 500 - 180 * 2.1f, false, false, true},
      {"retracting from 500, 2.3 s in", 500 - 180 * 2.3f, false, false, false},
  };
  for (const Case& c : cases) {
    BossWorld b(true, tv::Vec3(0, 0, 20));
    b.boss->setEnabled(false);  // hold the phase by hand
    b.boss->currentState = c.on ? BossState::Laser : BossState::Idle;
    b.laser->laserOnTimer = c.on ? 4 : 0;
    // The frame's growth or retraction is added before the cast.
    b.laser->laserDistance = c.length - (c.on ? 100 : -180) * kDt;
    if (c.wall) {
      tv::GameObject* wall = b.w.make("Wall", "Wall", tv::Vec3(0, 1, 10));
      wall->layer = 13;
      wall->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(6, 4, 0.5f));
      b.w.frames(1);
      b.laser->laserDistance = c.length - 100 * kDt;
    }
    b.w.frames(1);
    EXPECT_EQ(!b.w.avatar->alive, c.kills) << c.what;
  }
}

TEST(WheelyBoss, FistBoxesOnlyWhilePunchingAndTheArmPunches) {
  BossWorld b(true);
  auto* box = b.fist->getComponent<tv::BoxCollider>();
  EXPECT_TRUE(tv::math::approxEqual(box->size(), tv::Vec3(4, 4, 4)));
  EXPECT_EQ(b.fist->gameObject()->tag, "Boss");
  EXPECT_FALSE(box->enabled()) << "idle: no fist box";
  const float rest = b.arm->origSpinSpeed;
  b.boss->currentState = BossState::Punching;
  b.boss->attackStateNum = 4;
  b.boss->timer = 1;
  b.w.frames(30);
  EXPECT_TRUE(box->enabled());
  EXPECT_EQ(b.arm->myHandState, HandState::Punching);
  EXPECT_NEAR(b.arm->IKTarget->transform().localPosition().y, 2, 1e-4f);
  EXPECT_GT(b.wheel->spinSpeed, std::max(rest, 1.0f)) << "the wheel speeds up toward 6";
  EXPECT_LE(b.wheel->spinSpeed, 6);
  b.boss->currentState = BossState::Laser;
  b.w.frames(2);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(b.arm->myHandState, HandState::Waving);
}

TEST(WheelyBoss, SlowMotionStretchesTheOpeningIdle) {
  BossWorld b(false);
  b.boss->ResetBoss();
  int frames = 0;
  while (b.boss->currentState == BossState::Idle && frames < 2000) {
    b.w.e().time().setTimeScale(0.5f);  // held: the hub eases the scale back otherwise
    b.w.frames(1);
    ++frames;
  }
  EXPECT_EQ(b.boss->currentState, BossState::Laser);
  EXPECT_NEAR(b.seconds(frames), 2 * 4.21f, 0.1f) << "4.2 s of scaled time";
}
