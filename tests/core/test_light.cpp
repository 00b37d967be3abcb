// The level's mood light and the glitch screen effect.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GlitchEffect.h"
#include "core/LightShow.h"
#include "engine/render/Light.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// The robot never has to look for the avatar: tests write sight->playerDetected by hand, and the
// robot reads its sight through lines_parent.
struct LightWorld : AvatarWorld {
  tv::Light* sun = nullptr;
  LightShow* show = nullptr;
  HeldSight* sight = nullptr;

  explicit LightWorld(tv::Vec3 playerPos = tv::Vec3(0)) {
    e().beginAwakeBatch();  // as a scene sets its fields before anything wakes
    tv::GameObject* s = make("Sun", "DirectionalLight");
    sun = s->addComponent<tv::Light>();
    // Starts soft so that the change to hard shadows can be seen as the show's own doing.
    sun->shadows = tv::LightShadows::Soft;
    show = s->addComponent<LightShow>();
    show->saturation = 0.5f;
    show->value = 2;
    e().endAwakeBatch();
    tv::GameObject* robot = make("Robot", "Enemy", tv::Vec3(12, 0, 12));
    sight = robot->addComponent<HeldSight>();
    robot->addComponent<StillRobot>()->lines_parent = sight;
    build(playerPos);
  }
  // Takes saturation and value from the show itself, so a colour check with this depends on the
  // hue alone.
  tv::Color hsv(float h) const { return tv::math::hsvToRgb(h, show->saturation, show->value); }
};
}  // namespace

TEST(LightShow, HueFollowsTheAvatarAlongTheLevelClampedAtBothEnds) {
  // The hue runs in a straight line from 0.48 at x = -150 to 0.83 at x = 1550. At 700 the avatar
  // is 850 of 1700 units along, half way, which gives 0.48 + 0.175 = 0.655.
  struct Case {
    float x, hue;
  } cases[] = {{-1000, 0.48f}, {-150, 0.48f}, {700, 0.655f}, {1550, 0.83f}, {5000, 0.83f}};
  for (const Case& c : cases) EXPECT_NEAR(LightShow::HueAt(c.x), c.hue, 1e-5f) << c.x;

  LightWorld w(tv::Vec3(5000, 0, 0));
  // The first colour is the starting hue; then it glides to the hue of the avatar's place.
  EXPECT_TRUE(w.sun->color == w.hsv(0.7f));
  EXPECT_EQ(w.sun->shadows, tv::LightShadows::Hard);
  EXPECT_EQ(w.sun->shadowResolution, tv::ShadowResolution::Low);
  w.frames(1);
  // The show's hue reaches its target in a single frame, while the light's colour is still on its
  // way from 0.7. The two must not be taken for the same value.
  EXPECT_NEAR(w.show->hue, 0.83f, 1e-5f);
  EXPECT_FALSE(w.sun->color == w.hsv(0.83f));
  w.frames(900);
  EXPECT_TRUE(w.sun->color == w.hsv(0.83f));
}

TEST(LightShow, BrightensAtOnceWhenSeenAndGlidesBackUnlessARobotDanceHoldsIt) {
  LightWorld w;
  // Gives the intensity time to settle at its resting 0.25, so the jump to 0.4 is measured from a
  // known level.
  w.frames(600);
  EXPECT_NEAR(w.sun->intensity, 0.25f, 1e-4f);
  w.sight->playerDetected = true;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.sun->intensity, 0.4f);
  w.sight->playerDetected = false;
  // The sighting holds for ten more steps (slowed ones), then the glide begins.
  for (int guard = 0; w.avatar->detected && guard < 100; ++guard) {
    // The guard of 100 frames ends the loop if the detection never clears, and the check below 0.4
    // then fails instead of the test hanging.
    EXPECT_FLOAT_EQ(w.sun->intensity, 0.4f);
    w.frames(1);
  }
  // The frame that cleared the detection has also started the glide. The narrow band from 0.38 to
  // 0.4 rules out both a light still held and one that snapped back to 0.25.
  const float gliding = w.sun->intensity;
  EXPECT_LT(gliding, 0.4f);
  EXPECT_GT(gliding, 0.38f);
  w.frames(600);
  EXPECT_NEAR(w.sun->intensity, 0.25f, 1e-4f);

  w.show->robotDance = true;
  // 0.7 is neither the resting nor the sighted level, so any write by the show during the dance
  // would be noticed.
  w.sun->intensity = 0.7f;
  w.sight->playerDetected = true;
  w.frames(5);
  EXPECT_FLOAT_EQ(w.sun->intensity, 0.7f);
}

TEST(LightShow, RedAtFullStrengthWhileTheAvatarIsDeadThenBack) {
  LightWorld w;
  w.frames(10);
  w.avatar->KiledByTurret();
  w.frames(1);
  EXPECT_TRUE(w.sun->color == tv::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(w.sun->intensity, 1.0f);
  w.avatar->Reset();
  w.frames(1);
  EXPECT_LT(w.sun->intensity, 1.0f);
  EXPECT_GT(w.sun->color.b, 0.0f);  // gliding from red back to the mood colour
}

TEST(LightShow, AFailedMiniGameIsRedForOneRealSecondEvenWithTimeStopped) {
  LightWorld w;
  w.frames(2);
  // With game time stopped, only a timer on unscaled time can end the red light. It must run out
  // after the 58th frame and no later than the 61st.
  w.e().time().setTimeScale(0);
  w.show->Fail_MiniGame();
  w.frames(58);
  EXPECT_TRUE(w.show->securityFail);
  EXPECT_FLOAT_EQ(w.sun->intensity, 1.0f);
  w.frames(3);
  EXPECT_FALSE(w.show->securityFail);
  // A second failure inside the second gets its own full second.
  w.show->Fail_MiniGame();
  w.frames(40);
  w.show->Fail_MiniGame();
  // 80 frames after the first failure its own second is over, yet the light must still be red. It
  // clears by 62 frames after the second failure, so the new call has to replace the old timer,
  // not run beside it.
  w.frames(40);
  EXPECT_TRUE(w.show->securityFail);
  w.frames(22);
  EXPECT_FALSE(w.show->securityFail);
}

TEST(LightShow, EndingLightPulsesRedOnGameTime) {
  LightWorld w;
  w.frames(2);
  w.show->EndingLighting();
  // Both start outside the possible range, so the first frame overwrites them. The 120 frames must
  // take in a full swing, from 0.3 up to 0.7 around a middle of 0.5.
  float lo = 10, hi = -10;
  for (int i = 0; i < 120; ++i) {
    w.frames(1);
    lo = std::min(lo, w.sun->intensity);
    hi = std::max(hi, w.sun->intensity);
    EXPECT_TRUE(w.sun->color == tv::Color(1, 0, 0, 1));
  }
  EXPECT_NEAR(lo, 0.3f, 0.01f);
  EXPECT_NEAR(hi, 0.7f, 0.01f);
}

TEST(GlitchEffect, CalmAtZeroAndGlitchesInProportionToIntensity) {
  AvatarWorld w;
  tv::GameObject* cam = w.make("Cam");
  auto* lens = cam->addComponent<tv::Camera>();
  auto* glitch = cam->addComponent<GlitchEffect>();
  w.frames(1);  // a frame time for the effect to read

  // Calls the effect directly, without advancing frames, so many random draws come cheaply and all
  // see the same frame time.
  for (int k = 0; k < 2000; ++k) glitch->onRenderImage(*lens);
  // The two flips rest at opposite ends: flipUp grows from 0 and flipDown shrinks from 1, so calm
  // means 0 and 1.
  EXPECT_FLOAT_EQ(glitch->flipUp, 0.0f);
  EXPECT_FLOAT_EQ(glitch->flipDown, 1.0f);
  EXPECT_FLOAT_EQ(glitch->displace, 0.0f);
  EXPECT_FLOAT_EQ(glitch->filterRadius, 0.0f);

  // At 0.5 about 2.5 % of drawn frames are displaced; flips stay within the intensity.
  glitch->intensity = 0.5f;
  // About 1000 displaced draws are expected from 40000, and the tolerance accepts 800 to 1200. A
  // much smaller sample would make this random check fail now and then.
  const int n = 40000;
  int displaced = 0, flipsUp = 0, flipsDown = 0;
  for (int k = 0; k < n; ++k) {
    glitch->onRenderImage(*lens);
    displaced += glitch->displace > 0 ? 1 : 0;
    flipsUp += glitch->flipUp > 0 ? 1 : 0;
    flipsDown += glitch->flipDown < 1 ? 1 : 0;
    // These are ASSERTs so that a broken bound stops at its first draw instead of reporting
    // thousands of failures.
    ASSERT_LE(glitch->flipUp, 0.5f);
    ASSERT_GE(glitch->flipDown, 0.5f);
    ASSERT_LE(std::abs(glitch->filterRadius), 1.5f);
    ASSERT_GE(glitch->scale, 0.5f);
  }
  EXPECT_NEAR(static_cast<float>(displaced) / n, 0.025f, 0.005f);
  EXPECT_GT(flipsUp, 0);
  EXPECT_GT(flipsDown, 0);
  EXPECT_NE(glitch->filterRadius, 0.0f);
}
