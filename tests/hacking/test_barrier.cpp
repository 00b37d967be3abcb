// What hacking a security robot opens and lights up: the robot barrier (it opens once and stays
// open through a rewind), the electric arcs and hack link round the robot, the hack tutorial's
// arrow swap and the arrow chase.
#include <gtest/gtest.h>

#include "core/doorScript.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "hacking/ArrowGroup.h"
#include "hacking/ArrowGroups_HackTuto.h"
#include "hacking/RobotHackBarrier.h"
#include "hacking/Robot_hack_electric_script.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {

// A robot that stands still but records its state each physics step like any robot, so a rewind
// can take its hack back.
class PolledRobot : public enemySc {
 public:
  // The empty overrides keep the robot's own setup and per-frame work from running, so its flags
  // change only when a test sets them or a rewind restores them.
  void awake() override {}
  void start() override {}
  void update() override {}
  void lateUpdate() override {}
};

PolledRobot* robotAt(AvatarWorld& w, tv::Vec3 at, const std::string& name = "Robot") {
  tv::GameObject* go = w.make(name, "Enemy", at);
  return go->addComponent<PolledRobot>();
}

// Handles to one barrier's parts. The two materials use the same shader, so the checks below
// compare pointers to tell them apart.
struct Barrier {
  RobotHackBarrier* script = nullptr;
  doorScript* door = nullptr;
  tv::BoxCollider* col = nullptr;
  std::vector<tv::MeshRenderer*> locks;
  tv::GameObject* pipe = nullptr;
  tv::GameObject* arrows = nullptr;
  std::shared_ptr<tv::Material> lockedMat, openMat;

  float pipeYaw() const { return pipe->transform().localEulerAngles().y; }
  // This is not the opposite of shut(): a barrier with only some of its parts switched fails both
  // checks, so a half-done change can't pass as either state.
  bool open() const {
    bool mats = true;
    for (tv::MeshRenderer* m : locks) mats = mats && m->sharedMaterialPtr() == openMat;
    return script->unlocked && door->enabled() && col->isTrigger() && mats && arrows->activeSelf();
  }
  bool shut() const {
    bool mats = true;
    for (tv::MeshRenderer* m : locks) mats = mats && m->sharedMaterialPtr() == lockedMat;
    return !script->unlocked && !door->enabled() && !col->isTrigger() && mats && !arrows->activeSelf();
  }
};

// A barrier on `robot`, set up the way a scene might leave it before start: door on, arrows on,
// the collider a trigger; start must shut it.
Barrier barrier(AvatarWorld& w, enemySc* robot) {
  Barrier b;
  tv::GameObject* go = w.make("RobotBarrier", "Untagged", tv::Vec3(0, 0, 6));
  b.col = go->addComponent<tv::BoxCollider>();
  b.col->setSize(tv::Vec3(4, 2, 0.5f));
  // A trigger is the open state. Starting from it makes shut() prove that the script's start
  // really changed the collider.
  b.col->setIsTrigger(true);
  b.door = go->addComponent<doorScript>();
  b.pipe = w.make("LockCylinder");
  b.pipe->transform().setParent(&go->transform(), false);
  b.lockedMat = std::make_shared<tv::Material>("Unlit/Color");
  b.openMat = std::make_shared<tv::Material>("Unlit/Color");
  for (int i = 0; i < 2; ++i) {
    tv::GameObject* part = w.make("Lock" + std::to_string(i));
    part->transform().setParent(&b.pipe->transform(), false);
    auto* mr = part->addComponent<tv::MeshRenderer>();
    mr->setSharedMaterial(b.lockedMat);
    b.locks.push_back(mr);
  }
  b.arrows = w.make("BarrierArrows");
  b.script = go->addComponent<RobotHackBarrier>();
  // The links a scene would supply are wired by hand here. The tests call this before build(), so
  // the script has them when it starts.
  b.script->enemy_script = robot;
  b.script->doorScript_comp = b.door;
  b.script->boxCol = b.col;
  for (tv::MeshRenderer* m : b.locks) b.script->lockMRs.emplace_back(m);
  b.script->unlockMat = b.openMat;
  b.script->pipeParent = b.pipe;
  b.script->arrow_group_robotBarrier = b.arrows;
  return b;
}

}  // namespace

TEST(Barrier, OpensInTheFrameItsRobotIsFirstSeenHackedAlsoWithTimeStopped) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale == 0 ? "time stopped" : "time running");
    AvatarWorld w;
    tv::Physics::install(*w.engine);
    PolledRobot* robot = robotAt(w, tv::Vec3(5, 0, 5));
    Barrier b = barrier(w, robot);
    w.build(tv::Vec3(0, 0, -5));
    w.frames(3);
    EXPECT_TRUE(b.shut());

    // Time stops only after the barrier has been seen shut, so both runs begin from the same
    // state. The opening must then come within one frame, even at scale 0.
    w.e().time().setTimeScale(scale);
    robot->hacked = true;
    w.frames(1);
    EXPECT_TRUE(b.open());
    EXPECT_NEAR(b.pipeYaw(), 180, 1e-3f) << "the spin starts from 180 degrees";
  }
}

TEST(Barrier, SpinsItsLockOnceAndStaysOpenThroughARewindAndARecovery) {
  AvatarWorld w;
  tv::Physics::install(*w.engine);
  PolledRobot* robot = robotAt(w, tv::Vec3(5, 0, 5));
  Barrier b = barrier(w, robot);
  w.build(tv::Vec3(0, 0, -5));
  // PolledRobot's awake and start do nothing, so the test resets the history itself, before the
  // frames that fill it.
  robot->ResetPastFrames();
  w.frames(30);
  robot->hacked = true;
  w.frames(1);
  ASSERT_TRUE(b.open());

  // 100 frames from 180 degrees down to 1.8, then it rests.
  w.frames(98);
  // Each frame takes off 1.8 degrees, so 98 steps leave 180 - 176.4 = 3.6. The next step reaches
  // the resting angle.
  EXPECT_GT(b.pipeYaw(), 3);
  w.frames(1);
  EXPECT_NEAR(b.pipeYaw(), 1.8f, 1e-3f);
  w.frames(30);
  EXPECT_NEAR(b.pipeYaw(), 1.8f, 1e-3f);

  // A rewind to half a second before the hack: the robot is not hacked there, the barrier stays open.
  const int before = robot->playerPastHackStatus.length() - 1 - 130 - 30;
  // The index above counts back the 130 frames run since the hack (1 + 98 + 1 + 30), then 30 more
  // for the half second. If a frame count before this point changes, that sum has to change with
  // it.
  w.e().time().setTimeScale(0);
  robot->InitiateRecall(before);
  ASSERT_FALSE(robot->hacked);
  // The barrier gets frames with the robot unhacked both during the rewind and after it, so one
  // that merely followed the robot's flag would shut here.
  w.frames(20);
  robot->ExitRecall();
  w.e().time().setTimeScale(1);
  w.frames(20);
  EXPECT_FALSE(robot->hacked);
  EXPECT_TRUE(b.open());

  // Hacked again later: nothing starts over.
  robot->hacked = true;
  w.frames(2);
  EXPECT_TRUE(b.open());
  // A second opening would put the yaw back to 180, as the first did, and two frames later it
  // would still be far from 1.8.
  EXPECT_NEAR(b.pipeYaw(), 1.8f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Arcs and the hack link

namespace {

// A robot with an arc object above it, a second robot it can call, and an avatar carrying a hack
// device. The tests set the robot's flags and read back the line's vertices and the dot.
struct ArcWorld : AvatarWorld {
  PolledRobot* robot = nullptr;
  PolledRobot* called = nullptr;
  Robot_hack_electric_script* arc = nullptr;
  tv::LineRenderer* line = nullptr;
  tv::SpriteRenderer* dot = nullptr;
  tv::GameObject* device = nullptr;

  ArcWorld() {
    robot = robotAt(*this, tv::Vec3(6, 0, 6));
    called = robotAt(*this, tv::Vec3(12, 0, 2), "CalledRobot");
    tv::GameObject* a = engine->createObject("HackElectric", robot->transform());
    // The arc sits one unit above its robot, so here() and the robot's position are different
    // points, and a vertex within 0.8 of the arc can't be the robot's own position.
    a->transform().setLocalPosition(tv::Vec3(0, 1, 0));
    line = a->addComponent<tv::LineRenderer>();
    tv::GameObject* d = engine->createObject("TransferDot", &a->transform());
    dot = d->addComponent<tv::SpriteRenderer>();
    arc = a->addComponent<Robot_hack_electric_script>();
    build(tv::Vec3(0, 0, -2));
    // The device hangs from the avatar, so it is made after build(), once the avatar is in place.
    device = engine->createObject("HackDevice", &player->transform());
    device->tag = "HackDeviceModel";
    device->transform().setLocalPosition(tv::Vec3(0.3f, 0.6f, 0));
    // The arc looks for the device at its start.
    frames(2);
    arc->hackDeviceModel = device;
  }
  tv::Vec3 here() const { return arc->transform()->position(); }
  tv::Vec3 point(int k) const { return line->getPosition(k); }
  std::vector<tv::Vec3> points() const { return line->positions; }
};

// Checks each axis on its own, so this is a box and not a ball: with a spread of 0.8 a corner may
// be almost 1.39 away and still count as within.
bool within(tv::Vec3 p, tv::Vec3 c, float spread) {
  tv::Vec3 d = p - c;
  return std::abs(d.x) <= spread && std::abs(d.y) <= spread && std::abs(d.z) <= spread;
}

}  // namespace

TEST(BarrierArcs, BeingHackedArcsAroundItselfAndReachesTheDeviceOnlyWhenTheLinkIsNeeded) {
  for (bool linkNeeded : {false, true}) {
    SCOPED_TRACE(linkNeeded ? "link needed" : "no link");
    ArcWorld w;
    w.robot->currentlyBeingHacked = true;
    w.robot->hackLineToPlayer_needed = linkNeeded;
    w.robot->notifiedNearBot = w.called->gameObject();
    w.frames(1);
    const int n = w.line->positionCount();
    ASSERT_EQ(n, 30);
    const tv::Vec3 devicePos = w.device->transform().position();
    int atDevice = 0;
    // The last two vertices are left out because they have fixed places: 28 is the arc's own
    // position and 29 the far end.
    for (int k = 0; k < n - 2; ++k) {
      const tv::Vec3 p = w.point(k);
      if (linkNeeded && k % 10 == 0) {
        EXPECT_EQ(p, devicePos) << k;
      } else if (linkNeeded && k % 10 == 1) {
        EXPECT_EQ(p, w.robot->transform()->position()) << k;
      } else {
        EXPECT_TRUE(within(p, w.here(), 0.8f)) << k;
      }
      if (p == devicePos) ++atDevice;
    }
    // With the link, vertices 0, 10 and 20 sit on the device. It is several units from the arc, so
    // a vertex that passes the 0.8 check can't be counted here by chance.
    EXPECT_EQ(atDevice, linkNeeded ? 3 : 0);
    EXPECT_EQ(w.point(n - 2), w.here());
    EXPECT_EQ(w.point(n - 1), w.called->transform()->position()) << "joined to the robot it called";
    EXPECT_EQ(w.dot->color.a, 0);
  }
}

TEST(BarrierArcs, HackedSpreadsWiderNeverReachesTheDeviceAndEndsOnItselfWithoutACall) {
  ArcWorld w;
  // All three flags are on, which shows that the hacked state wins over the other two.
  w.robot->hacked = true;
  w.robot->currentlyBeingHacked = true;
  w.robot->hackLineToPlayer_needed = true;
  // Gathered over ten frames of 28 vertices, since a single frame need not have one beyond 0.8.
  // The 1.5 limit also rules out the device, which lies much farther off.
  bool wide = false;
  for (int f = 0; f < 10; ++f) {
    w.frames(1);
    for (int k = 0; k < 28; ++k) {
      EXPECT_TRUE(within(w.point(k), w.here(), 1.5f)) << k;
      wide = wide || !within(w.point(k), w.here(), 0.8f);
    }
  }
  EXPECT_TRUE(wide) << "some vertex beyond the being-hacked spread";
  EXPECT_EQ(w.point(29), w.robot->transform()->position()) << "no robot called: the arc ends on itself";

  // Time stopped: the arc stands still.
  w.e().time().setTimeScale(0);
  const std::vector<tv::Vec3> frozen = w.points();
  w.frames(5);
  EXPECT_EQ(w.points(), frozen);
}

TEST(BarrierArcs, TheLinkZigzagsToTheDeviceAndItsDotTravelsFromTheAvatarTwiceASecond) {
  ArcWorld w;
  w.robot->hackLineToPlayer_needed = true;
  w.frames(1);
  const tv::Vec3 devicePos = w.device->transform().position();
  // Even vertices lie on the device and odd ones on the robot, so the line runs back and forth
  // between the two with no spread.
  for (int k = 0; k < 30; ++k) EXPECT_EQ(w.point(k), k % 2 == 0 ? devicePos : w.robot->transform()->position()) << k;
  EXPECT_FLOAT_EQ(w.line->startColor.a, 0.7f);
  EXPECT_FLOAT_EQ(w.line->endColor.a, 0.7f);

  // A quarter second in: half way from the avatar to the arc.
  w.frames(14);
  const tv::Vec3 from = w.player->transform().position();
  // 15 frames have run, a quarter second, and the value grows by 2 a second: 0.25 * 2 = 0.5. The
  // dot's path starts at the avatar's position, not at the device.
  EXPECT_NEAR(w.arc->playerLerpVal, 0.5f, 1e-4f);
  EXPECT_LT(tv::math::distance(w.dot->transform()->position(), tv::math::lerp(from, w.here(), 0.5f)), 1e-3f);
  EXPECT_GE(w.dot->color.r, 0.5f);
  // Just past half a second it starts again from the avatar.
  w.frames(16);
  // After 31 frames the value would be 31 / 30, just over 1, so it has wrapped back to near 0.
  EXPECT_LT(w.arc->playerLerpVal, 0.1f);
}

TEST(BarrierArcs, WithTheAvatarDeadEverythingCollapsesToTheOrigin) {
  struct Case {
    const char* what;
    bool hacked, beingHacked, linkNeeded;
  } cases[] = {
      {"hacked", true, false, false},
      {"being hacked", false, true, false},
      {"being hacked, link needed", false, true, true},
      {"link needed only", false, false, true},
  };
  for (const Case& c : cases) {
    ArcWorld w;
    w.robot->hacked = c.hacked;
    w.robot->currentlyBeingHacked = c.beingHacked;
    w.robot->hackLineToPlayer_needed = c.linkNeeded;
    w.frames(3);
    // Without this check, a line that was never drawn, with its vertices still at zero, could pass
    // the origin check below.
    ASSERT_NE(w.point(0), tv::Vec3(0)) << c.what << ": drawn while the avatar lives";
    w.avatar->KiledByTurret();
    w.frames(1);
    for (int k = 0; k < 30; ++k) EXPECT_EQ(w.point(k), tv::Vec3(0)) << c.what << " vertex " << k;
    // Only the line goes to the origin. The dot returns to the arc and turns fully transparent.
    EXPECT_EQ(w.dot->transform()->position(), w.here()) << c.what;
    EXPECT_EQ(w.dot->color.a, 0) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Guide arrows

TEST(BarrierTutorialArrows, SwapOnceOnTheFirstHackedFrame) {
  AvatarWorld w;
  PolledRobot* robot = robotAt(w, tv::Vec3(4, 0, 4));
  tv::GameObject* before = w.make("ArrowsBefore");
  tv::GameObject* after = w.make("ArrowsAfter");
  tv::GameObject* dotted = w.make("DottedArea");
  auto* tuto = w.make("HackTutorial")->addComponent<ArrowGroups_HackTuto>();
  tuto->hackableEnemy = robot;
  tuto->arrows_before = before;
  tuto->arrows_after = after;
  tuto->dottedArea = dotted;
  before->setActive(false);  // start shows it whatever the scene says
  w.build();
  w.frames(2);
  EXPECT_TRUE(before->activeSelf());
  EXPECT_FALSE(after->activeSelf());
  EXPECT_TRUE(dotted->activeSelf());

  robot->hacked = true;
  w.frames(1);
  EXPECT_FALSE(before->activeSelf());
  EXPECT_FALSE(dotted->activeSelf());
  EXPECT_TRUE(after->activeSelf());

  // The robot recovers; the way on stays shown.
  robot->hacked = false;
  // Half a second with the flag off again: arrows that followed the flag instead of remembering
  // the first hack would swap back.
  w.frames(30);
  EXPECT_FALSE(before->activeSelf());
  EXPECT_TRUE(after->activeSelf());
}

TEST(BarrierTutorialArrows, TheChaseLightsTheLastArrowFirstAndRepeatsEveryThreeSeconds) {
  AvatarWorld w;
  tv::GameObject* row = w.make("ArrowRow");
  std::vector<tv::SpriteRenderer*> arrows;
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* a = w.e().createObject("Arrow" + std::to_string(i), &row->transform());
    arrows.push_back(a->addComponent<tv::SpriteRenderer>());
  }
  // Added after the arrows, so its children are all there whenever it looks for them.
  row->addComponent<ArrowGroup>();
  w.build();
  // Seconds since the first frame, and the alphas of the arrows in child order.
  struct Case {
    int frames;
    float a0, a1, a2;
  } cases[] = {
      {15, 0, 0, 0.5f},         // 0.25 s: the last arrow half lit
      {75, 0.5f, 1, 1},         // 1.25 s: the first arrow half lit
      {150, 1, 1, 1},           // 2.5 s: all lit
      {165, 0.5f, 0.5f, 0.5f},  // 2.75 s: fading together
      {195, 0, 0, 0.4667f},     // 3.25 s: round again
  };
  // Case frames are totals since the start, so each pass runs only the difference: 15, 60, 75, 15,
  // 30. A warm-up frame before the loop would shift a fading alpha by 1/30, well past the 1e-3
  // tolerance. The final 0.4667 is 14/30, not 15/30, because the second round begins one frame
  // after the 180 of the first.
  int ran = 0;
  for (const Case& c : cases) {
    w.frames(c.frames - ran);
    ran = c.frames;
    EXPECT_NEAR(arrows[0]->color.a, c.a0, 1e-3f) << c.frames;
    EXPECT_NEAR(arrows[1]->color.a, c.a1, 1e-3f) << c.frames;
    EXPECT_NEAR(arrows[2]->color.a, c.a2, 1e-3f) << c.frames;
  }
}
