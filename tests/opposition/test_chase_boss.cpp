// The memory level's chase: the trigger fires once, the boss rises with the camera's swing, the
// red pulse, the boss's run and its hands, and the furniture that floats off behind it.
#include <gtest/gtest.h>

#include "core/CameraControl.h"
#include "core/LightShow.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "opposition/BossChase_Trigger.h"
#include "opposition/Boss_HandMovements.h"
#include "opposition/Boss_Script.h"
#include "opposition/memory_object_Float.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {

// The chase's cast, made in the constructor but not started: a test adds its furniture first, then
// calls build(), which sets the avatar at x 30 and runs two frames. The boss sleeps until enter()
// fires the trigger or a test activates it directly, which skips the rise.
struct ChaseWorld {
  RobotWorld w;
  BossChase_Trigger* trigger = nullptr;
  Boss_Script* boss = nullptr;
  Boss_HandMovements* hand = nullptr;
  tv::Light* sun = nullptr;
  LightShow* show = nullptr;
  tv::GameObject* utility = nullptr;

  explicit ChaseWorld(HandState state = HandState::Chasing) {
    tv::GameObject* s = w.make("Sun", "DirectionalLight");
    sun = s->addComponent<tv::Light>();
    show = s->addComponent<LightShow>();
    utility = w.make("Utility", "Utility");
    tv::GameObject* b = w.make("ChaseBoss", "Untagged", tv::Vec3(0, -20, 0));
    boss = b->addComponent<Boss_Script>();
    // Set on the boss alone; the hand keeps its own default, so a test can see it take over the
    // boss's state.
    boss->myHandState = state;
    boss->speed = 3;
    hand = w.make("Hand", "Untagged", tv::Vec3(0), b)->addComponent<Boss_HandMovements>();
    // Done after the hand is parented to the boss, so the hand sleeps and wakes with it.
    b->setActive(false);
    tv::GameObject* t = w.make("Trigger", "BossTrigger", tv::Vec3(40, 0, 0));
    t->addComponent<tv::BoxCollider>()->setIsTrigger(true);
    trigger = t->addComponent<BossChase_Trigger>();
    trigger->boss = b;
  }
  void build() {
    w.build(tv::Vec3(30, 0, 0));
    w.frames(2);
  }
  // Calls the handler directly instead of walking the avatar in. It therefore still reaches the
  // trigger after its box is switched off, and a second call tests the trigger's own guard.
  void enter() { trigger->onTriggerEnter(*w.player->getComponent<tv::Collider>()); }
  tv::GameObject* furniture(tv::Vec3 at) {
    tv::GameObject* f = w.make("Chair", "Untagged", at);
    // Present only so that a test can see the furniture lose its collider.
    f->addComponent<tv::BoxCollider>();
    f->addComponent<memory_object_Float>();
    return f;
  }
};

}  // namespace

TEST(ChaseBoss, TheTriggerFiresOnceAndTheBossRisesWhileTheCameraSwings) {
  ChaseWorld c;
  c.build();
  EXPECT_FALSE(c.boss->gameObject()->activeSelf()) << "asleep until the chase";
  c.enter();
  EXPECT_TRUE(c.trigger->fired());
  EXPECT_FALSE(c.trigger->getComponent<tv::BoxCollider>()->enabled()) << "its box goes quiet";
  EXPECT_TRUE(c.boss->gameObject()->activeSelf());
  EXPECT_NEAR(c.boss->transform()->position().y, -7, 1e-4f);
  auto* cam = c.w.cam->getComponent<tv::Camera>();
  auto* rig = c.w.cam->getComponent<CameraControl>();
  // One step of 0.004 per frame: 125 frames give 0.5, so red is at half and the camera offset's x
  // is 5 of its final 10.
  c.w.frames(125);  // half the rise
  EXPECT_TRUE(c.trigger->chaseRunning());
  EXPECT_NEAR(cam->backgroundColor.r, 0.5f, 0.02f);
  EXPECT_NEAR(rig->cameraOffset.x, 5, 0.1f);
  c.enter();  // a second entry does nothing
  // 255 frames in all, just past the 250 steps of the rise. Had the second entry started the rise
  // over, it would be only about half done here.
  c.w.frames(130);
  EXPECT_TRUE(c.trigger->risen());
  EXPECT_NEAR(c.boss->transform()->position().y, 10.2f, 0.1f) << "the last step of 0.004 stops just short of 1";
  EXPECT_NEAR(cam->backgroundColor.g, 1, 0.01f);
  EXPECT_TRUE(tv::math::approxEqual(rig->cameraOffset, tv::Vec3(10, 1, 0)) ||
              tv::math::distance(rig->cameraOffset, tv::Vec3(10, 1, 0)) < 0.1f);
  EXPECT_FLOAT_EQ(c.w.avatar->walkSpeed, 7);
  EXPECT_EQ(c.hand->myHandState, HandState::Chasing) << "hands take the boss's state";

  // The red pulse owns the light from now on.
  c.w.frames(20);
  EXPECT_FALSE(c.show->enabled());
  EXPECT_FLOAT_EQ(c.sun->color.g, 0);
  // The pulse keeps moving, so only its range of 0.1 to 0.7 is checked, with a little slack for
  // float rounding.
  EXPECT_GE(c.sun->intensity, 0.1f - 1e-4f);
  EXPECT_LE(c.sun->intensity, 0.7f + 1e-4f);
}

TEST(ChaseBoss, ChasingPicksItsPaceAndPunchingClosesInWithoutTurning) {
  {
    ChaseWorld c(HandState::Chasing);
    c.build();
    c.boss->gameObject()->setActive(true);
    c.boss->transform()->setPosition(tv::Vec3(50, 0, 0));  // beyond the avatar's x
    c.w.frames(1);
    // The starting speed was 3, so this value comes from the chase itself: a fixed 12 when the
    // boss is past the avatar, and a pace between 8.5 and 10 when it is behind, as checked next.
    EXPECT_FLOAT_EQ(c.boss->speed, 12);
    c.boss->transform()->setPosition(tv::Vec3(0, 0, 0));
    c.w.frames(1);
    EXPECT_GE(c.boss->speed, 8.5f);
    EXPECT_LE(c.boss->speed, 10);
  }
  {
    ChaseWorld c(HandState::Punching);
    c.build();
    // Set by hand because punching leaves the speed alone; the check after the run expects the
    // same 8.
    c.boss->speed = 8;
    c.boss->gameObject()->setActive(true);
    c.boss->transform()->setPosition(tv::Vec3(0, 0, 0));
    c.boss->transform()->setEulerAngles(tv::Vec3(0, 30, 0));
    c.w.frames(30);
    EXPECT_FLOAT_EQ(c.boss->speed, 8);
    // 30 frames at 60 per second and speed 8 make 4 units. The 0.1 allowed is less than one
    // frame's step of about 0.13.
    EXPECT_NEAR(c.boss->transform()->position().x, 8 * 0.5f, 0.1f) << "half a second toward the avatar";
    EXPECT_NEAR(c.boss->transform()->eulerAngles().y, 30, 1e-3f) << "no turn while punching";
  }
}

TEST(ChaseBoss, FurnitureBehindTheBossFloatsOffUnderUtilityAndGoes) {
  ChaseWorld c;
  // Both pieces must exist before build(), whose frames strip their colliders. At x 20 and x 80
  // they stand on either side of the boss's 60.5, so only the first may float.
  tv::GameObject* behind = c.furniture(tv::Vec3(20, 0, 3));  // below the boss's x once it stands at 60.5
  tv::GameObject* ahead = c.furniture(tv::Vec3(80, 0, 3));
  c.build();
  EXPECT_FALSE(behind->getComponent<tv::Collider>()) << "no longer blocks";
  c.w.frames(30);
  auto* fb = behind->getComponent<memory_object_Float>();
  EXPECT_FALSE(fb->floating) << "nothing floats before the boss";
  c.enter();
  c.w.frames(1);
  EXPECT_TRUE(fb->floating) << "on the first frame after the boss wakes";
  EXPECT_FALSE(ahead->getComponent<memory_object_Float>()->floating);
  EXPECT_EQ(behind->transform().parent(), &c.utility->transform());
  // Long enough for the drift to bring the piece to within half a unit of the spot it picked.
  c.w.frames(202);
  EXPECT_LT(tv::math::distance(behind->transform().position(), fb->randomPos), 0.5f);
  // The Ref turns false once the object is destroyed; `behind` and `fb` must not be used after
  // that.
  tv::Ref<tv::GameObject> gone(behind);
  c.w.seconds(10.2f);
  EXPECT_FALSE(gone) << "gone 10 s after it arrived";
}

// There is no trigger, boss or Utility object here, so the float script has to run its frames
// without them and leave the piece where it was made.
TEST(ChaseBoss, FurnitureInALevelWithoutAChaseStaysPut) {
  RobotWorld w;
  tv::GameObject* f = w.make("Desk", "Untagged", tv::Vec3(2, 0, 2));
  auto* fl = f->addComponent<memory_object_Float>();
  w.build();
  w.seconds(1);
  EXPECT_FALSE(fl->floating);
  EXPECT_TRUE(tv::math::approxEqual(f->transform().position(), tv::Vec3(2, 0, 2)));
}
