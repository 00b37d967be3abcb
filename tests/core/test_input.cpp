// The input hub's steering: keys and pads, the controller offset, the stick's pace.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Joystick.h"
#include "engine/platform/Application.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// Scripted input is filed under a frame number. Using the coming frame means that the next
// frames(1) call plays it.
uint64_t next(AvatarWorld& w) { return w.e().time().frameCount() + 1; }
}  // namespace

// Pad steering places the target one unit from the avatar in the steered direction. The avatar
// starts away from the origin, so a target measured from the world's origin instead would fail the
// check.
TEST(InputHub, PadAxesSteerFromTheAvatarAndStopItAtRest) {
  AvatarWorld w;
  w.build(tv::Vec3(2, 0, 3));
  w.frames(2);
  EXPECT_TRUE(w.hub->mouseMode);
  w.input->script().padConnect(next(w), "Test Pad");
  w.input->script().axis(next(w), "Horizontal", 1);
  w.frames(1);
  EXPECT_FALSE(w.hub->mouseMode);
  // Right on the pad, turned by the 45 degree controller offset: toward +x and -z.
  tv::Vec3 pos = w.player->transform().position();
  tv::Vec3 dir = w.hub->raycastPoint - pos;
  EXPECT_NEAR(tv::math::magnitude(dir), 1.0f, 1e-4f);
  EXPECT_NEAR(dir.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(dir.z, -std::sqrt(0.5f), 1e-4f);
  // Pads move at the plain pace, whatever the deflection.
  EXPECT_FLOAT_EQ(w.avatar->controllerMag, 1.0f);

  // At rest the target must be the avatar's own position. A target left one unit ahead would keep
  // it walking.
  w.input->script().axis(next(w), "Horizontal", 0);
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, w.player->transform().position()));
  }
  EXPECT_FALSE(w.hub->mouseMode) << "pad mode holds until the control setting is applied again";
  w.hub->Set_Joystick_OR_Tap();
  EXPECT_TRUE(w.hub->mouseMode);
}

// Pushing up gives (0, 0, 1) before the offset. Turned by 45 degrees it becomes (0.707, 0, 0.707),
// while memory_room and an offset set to zero leave it as it is.
TEST(InputHub, ControllerOffsetAndMemoryScenes) {
  struct Case {
    const char* scene;
    bool zeroOffset;
    tv::Vec3 upDir;
  };
  const float r = std::sqrt(0.5f);
  for (auto c : {Case{"CombineTest", false, {r, 0, r}}, Case{"memory_room", false, {0, 0, 1}},
                 Case{"CombineTest", true, {0, 0, 1}}}) {
    AvatarWorld w(c.scene);
    w.build();
    w.frames(1);
    // The offset is replaced after the first frame, once the level has started with its own.
    if (c.zeroOffset) w.hub->SetControllerOffset(tv::Vec3(0));
    w.input->script().axis(next(w), "Vertical", 1);
    w.frames(1);
    tv::Vec3 dir = w.hub->raycastPoint - w.player->transform().position();
    EXPECT_TRUE(tv::math::distance(dir, c.upDir) < 1e-4f) << c.scene << " " << dir.x << "," << dir.z;
  }
}

TEST(InputHub, ArrowKeySwitchesToPadModeOnDesktopButNotOnAPhone) {
  for (bool phone : {false, true}) {
    AvatarWorld w;
    auto* app = tv::Application::install(w.e());
    // The override is set before build, so the level already starts as the platform under test. On
    // a phone the arrow key must leave mouseMode on.
    app->mobileOverride = phone;
    w.build();
    w.frames(1);
    w.input->script().key(next(w), "up", true);
    w.frames(1);
    EXPECT_EQ(w.hub->mouseMode, phone) << (phone ? "phone" : "desktop");
  }
}

namespace {
// A level whose avatar stands on a 12 x 12 floor with one HUD button, the camera above it.
struct TouchWorld : AvatarWorld {
  tv::GameObject* button = nullptr;
  TouchWorld() {
    // The floor and the HUD are in place before build and the first frames, so the hub can find
    // them when it starts.
    floor(tv::Vec3(0), 12);
    tv::GameObject* canvas = hud();
    button = hudButton(canvas, "HushtimeButton", tv::Vec2(-88, 270), tv::Vec2(130, 130));
    build();
    frames(3);
  }
  // Queues one touch event for the coming frame. Run a frame between two calls, or both events
  // land in the same one.
  void touch(tv::TouchPhase ph, tv::Vec2 p, int id = 0) { input->script().touch(nextFrame(), id, ph, p.x, p.y); }
  tv::Vec3 target() const { return hub->raycastPoint; }
};
// Screen points for the touches. The two floor points must hit the floor more than one unit apart,
// because the drag test tells them by that distance, and the last one must send its ray past the
// floor.
const tv::Vec2 kOnFloor{740, 380}, kOnFloor2{560, 330}, kOnButton{1150, 270}, kPastFloor{640, 715};
}  // namespace

TEST(InputHub, AFingerOnTheFloorKeepsRetargetingAndTheMarkerFollows) {
  TouchWorld w;
  const tv::Vec3 home = w.player->transform().position();
  EXPECT_TRUE(tv::math::approxEqual(w.target(), home));
  w.touch(tv::TouchPhase::Began, kOnFloor);
  w.frames(1);
  const tv::Vec3 first = w.target();
  EXPECT_GT(tv::math::distance(first, home), 1.0f);
  EXPECT_NEAR(first.y, 0.0f, 1e-3f);
  ASSERT_TRUE(w.hub->targetGraphicObj);
  // The marker floats 0.04 above the target point, not exactly on it.
  EXPECT_TRUE(tv::math::distance(w.hub->targetGraphicObj->transform().position(), first + tv::Vec3(0, 0.04f, 0)) <
              1e-3f);
  // Held and dragged: the target follows the finger every frame.
  w.touch(tv::TouchPhase::Moved, kOnFloor2);
  w.frames(1);
  EXPECT_GT(tv::math::distance(w.target(), first), 1.0f);
  const tv::Vec3 second = w.target();
  // Dragged onto the HUD button: no more retargeting while it is over the button.
  w.touch(tv::TouchPhase::Moved, kOnButton);
  // The finger stays down on the button for three frames, and the target must keep the last floor
  // point throughout.
  w.frames(3);
  EXPECT_TRUE(w.hub->UIhovering);
  EXPECT_TRUE(tv::math::approxEqual(w.target(), second));
  w.touch(tv::TouchPhase::Ended, kOnButton);
  w.frames(1);
  EXPECT_TRUE(w.hub->endUIHovering);
}

// The target starts at the avatar's own position, so an unchanged target means that it stands
// still. The third case reuses a floor point that works elsewhere, so the floor's tag alone makes
// the difference.
TEST(InputHub, TouchesThatNeverMoveTheAvatar) {
  struct Case {
    const char* what;
    tv::Vec2 at;
    bool unwalkable;
  };
  for (auto c : {Case{"a finger held on a HUD button", kOnButton, false},
                 Case{"a ray past the floor", kPastFloor, false}, Case{"an unwalkable floor", kOnFloor, true}}) {
    TouchWorld w;
    if (c.unwalkable) w.e().findWithTag("Plane")->tag = "UnwalkablePlane";
    const tv::Vec3 before = w.target();
    w.touch(tv::TouchPhase::Began, c.at);
    for (int i = 0; i < 5; ++i) {
      w.frames(1);
      EXPECT_TRUE(tv::math::approxEqual(w.target(), before)) << c.what;
      // The finger is reported again for the next pass, so the check covers a held touch as well
      // as the first contact.
      w.touch(tv::TouchPhase::Stationary, c.at);
    }
  }
}

TEST(InputHub, NoTouchIsScannedWhileTimeStands) {
  TouchWorld w;
  const tv::Vec3 before = w.target();
  w.e().time().setTimeScale(0);
  w.touch(tv::TouchPhase::Began, kOnFloor);
  w.frames(3);
  // A count of 0 shows that the scan itself was skipped, not merely that its result was dropped.
  EXPECT_EQ(w.hub->touchCount, 0);
  EXPECT_TRUE(tv::math::approxEqual(w.target(), before));
}

namespace {
struct StickWorld : AvatarWorld {
  Joystick* stick = nullptr;
  StickWorld() {
    // The control setting must be stored before build, because the level chooses between stick and
    // tap while it starts.
    e().prefs().setInt("joystick", 1);
    hud();
    build();
    frames(2);
    stick = w().hub->joystick_comp.get();
  }
  AvatarWorld& w() { return *this; }
  void touch(tv::TouchPhase ph, tv::Vec2 p) { input->script().touch(nextFrame(), 0, ph, p.x, p.y); }
};
}  // namespace

TEST(InputHub, StickSteersWithItsDeflectionAndShrinksItsRangeOnce) {
  StickWorld w;
  ASSERT_TRUE(w.hub->mobileJoystick);
  ASSERT_TRUE(w.hub->joystickCanvas);
  ASSERT_TRUE(w.stick);
  // The scene's 120 pixels, shrunk once by 0.7 for the HUD scale.
  EXPECT_EQ(w.stick->MovementRange, 84);
  EXPECT_NEAR(w.stick->size, 86 * 0.7f, 1e-4f);
  // Two off and on cycles: a range shrunk again on enabling would drop from 84 to 58.8 after the
  // first one.
  w.stick->gameObject()->setActive(false);
  w.stick->gameObject()->setActive(true);
  w.stick->gameObject()->setActive(false);
  w.stick->gameObject()->setActive(true);
  EXPECT_EQ(w.stick->MovementRange, 84) << "re-enabling must not shrink it again";
  EXPECT_NEAR(w.stick->size, 86 * 0.7f, 1e-4f);

  // The thumb lands: the stick comes to it.
  const tv::Vec2 rest(300, 250);
  w.touch(tv::TouchPhase::Began, rest);
  w.frames(1);
  EXPECT_NEAR(w.stick->m_StartPos.x, rest.x, 0.5f);
  EXPECT_NEAR(w.stick->m_StartPos.y, rest.y, 0.5f);
  struct Case {
    tv::Vec2 push;
    float mag;
  };
  // The pace is the push divided by the range of 84 and capped at 1: 42 pixels give 0.5 and 200
  // pixels still give 1.
  for (auto c : {Case{{200, 0}, 1.0f}, Case{{42, 0}, 0.5f}, Case{{0, 84}, 1.0f}, Case{{0, -42}, 0.5f}}) {
    w.touch(tv::TouchPhase::Moved, rest + c.push);
    w.frames(1);
    EXPECT_NEAR(w.avatar->controllerMag, c.mag, 0.02f) << c.push.x << "," << c.push.y;
    tv::Vec3 dir = w.hub->raycastPoint - w.player->transform().position();
    // The direction has unit length whatever the push, as the pace travels separately in
    // controllerMag. A push of (42, 0) gives (0.707, 0, -0.707) at pace 0.5.
    tv::Vec3 want =
        tv::math::normalizeSafe(tv::math::euler(0, 45, 0) * tv::math::normalizeSafe(tv::Vec3(c.push.x, 0, c.push.y)));
    EXPECT_LT(tv::math::distance(dir, want), 1e-3f) << c.push.x << "," << c.push.y;
  }
  // A thumb in the HUD's corner neither moves nor releases the stick.
  w.touch(tv::TouchPhase::Ended, tv::Vec2(1250, 700));
  w.frames(1);
  // The 0.5 is left over from the last case, a push of (0, -42), so the distant release did not
  // reset it.
  EXPECT_NEAR(w.avatar->controllerMag, 0.5f, 0.02f);
  w.touch(tv::TouchPhase::Began, rest + tv::Vec2(0, -42));
  w.frames(1);
  // A release near the stick does let go, and the pace falls to 0.
  w.touch(tv::TouchPhase::Ended, rest + tv::Vec2(0, -42));
  w.frames(1);
  EXPECT_NEAR(w.avatar->controllerMag, 0.0f, 1e-4f);
}

TEST(InputHub, TapControlRemovesTheStick) {
  StickWorld w;
  // The setting is stored first because Set_Joystick_OR_Tap reads it back to decide which control
  // to set up.
  w.e().prefs().setInt("joystick", 0);
  w.hub->Set_Joystick_OR_Tap();
  w.frames(1);
  EXPECT_EQ(w.e().findWithTag("MobileJoystick"), nullptr);
  EXPECT_TRUE(w.hub->mouseMode);
  EXPECT_FALSE(w.hub->mobileJoystick);
}
