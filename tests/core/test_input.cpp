// The input hub's steering: keys and pads, the controller offset, the stick's pace.
#include <cmath>

#include "engine/platform/Application.h"
#include "test_avatar_world.h"

using namespace playtest;

namespace {
uint64_t next(World& w) { return w.e().time().frameCount() + 1; }
}  // namespace

TEST(Input, PadAxesSteerFromTheAvatarAndStopItAtRest) {
  World w;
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

  w.input->script().axis(next(w), "Horizontal", 0);
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, w.player->transform().position()));
  }
  EXPECT_FALSE(w.hub->mouseMode) << "pad mode holds until the control setting is applied again";
  w.hub->Set_Joystick_OR_Tap();
  EXPECT_TRUE(w.hub->mouseMode);
}

TEST(Input, ControllerOffsetAndMemoryScenes) {
  struct Case {
    const char* scene;
    bool zeroOffset;
    tv::Vec3 upDir;
  };
  const float r = std::sqrt(0.5f);
  for (auto c : {Case{"CombineTest", false, {r, 0, r}}, Case{"memory_room", false, {0, 0, 1}},
                 Case{"CombineTest", true, {0, 0, 1}}}) {
    World w(c.scene);
    w.build();
    w.frames(1);
    if (c.zeroOffset) w.hub->SetControllerOffset(tv::Vec3(0));
    w.input->script().axis(next(w), "Vertical", 1);
    w.frames(1);
    tv::Vec3 dir = w.hub->raycastPoint - w.player->transform().position();
    EXPECT_TRUE(tv::math::distance(dir, c.upDir) < 1e-4f) << c.scene << " " << dir.x << "," << dir.z;
  }
}

TEST(Input, ArrowKeySwitchesToPadModeOnDesktopButNotOnAPhone) {
  for (bool phone : {false, true}) {
    World w;
    auto* app = tv::Application::install(w.e());
    app->mobileOverride = phone;
    w.build();
    w.frames(1);
    w.input->script().key(next(w), "up", true);
    w.frames(1);
    EXPECT_EQ(w.hub->mouseMode, phone) << (phone ? "phone" : "desktop");
  }
}
