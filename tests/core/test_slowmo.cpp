// Detection slow motion: the easing of time, the lens flash, how long "detected" lasts, the sound
// pitch that follows time, and the glitch bursts.
#include <gtest/gtest.h>

#include <string>

#include "core/GlitchEffect.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ImageEffects.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// A level with one watching robot whose sight the test holds, and the camera's screen effects.
struct SeenWorld : AvatarWorld {
  HeldSight* sight = nullptr;
  tv::LensAberrationEffect* lens = nullptr;
  GlitchEffect* glitch = nullptr;
  tv::Image* allowance = nullptr;

  explicit SeenWorld(const std::string& camName = "Main Camera", int slowmoPref = 0) {
    PrefKeys::slowmo.set(e().prefs(), slowmoPref);
    tv::GameObject* robot = make("Robot", "Enemy", tv::Vec3(12, 0, 12));
    sight = robot->addComponent<HeldSight>();
    robot->addComponent<StillRobot>()->lines_parent = sight;
    tv::UiService::install(e());
    allowance = make("Slowmo_timer")->addComponent<tv::Image>();
    build(tv::Vec3(0), camName);
    lens = cam->addComponent<tv::LensAberrationEffect>();
    glitch = cam->addComponent<GlitchEffect>();
    glitch->setEnabled(false);
    hub->lensAberr = lens;
    hub->glitchEffect_comp = glitch;
  }
  float scale() { return e().time().timeScale(); }
};
}  // namespace

TEST(SlowMotion, EasesTowardTheReflexAmountOnceAFrameWhateverTheFrameRate) {
  struct Case {
    float dt, reflex, expected;
  } cases[] = {
      {1.0f / 30, 0.4f, 0.4644245f},  // 0.4 + 0.6 x 0.8^10
      {1.0f / 60, 0.4f, 0.4644245f},  // per frame, not per second
      {1.0f / 30, 0.2f, 0.2858993f},  // a tutorial checkpoint's reflex amount
  };
  for (const Case& c : cases) {
    SeenWorld w;
    w.player->getComponent<PlayerSkills>()->Set_Tutorial_ReflexVal(c.reflex);
    w.sight->playerDetected = true;
    w.frames(10, c.dt);
    EXPECT_NEAR(w.scale(), c.expected, 1e-4f) << c.dt << " " << c.reflex;
    w.frames(60, c.dt);
    EXPECT_NEAR(w.scale(), c.reflex, 1e-4f);
    // The allowance display stays full and invisible.
    EXPECT_FLOAT_EQ(w.hub->slowmo_timer, 1.0f);
    EXPECT_FLOAT_EQ(w.allowance->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(w.allowance->color.a, 0.0f);
  }
}

TEST(SlowMotion, DetectedLastsFourTenthsOfARealSecondAfterTheLastSightingThenTimeIsWholeAtOnce) {
  for (float dt : {1.0f / 60, 1.0f / 30}) {
    SeenWorld w;
    // One sighting, one physics step long.
    w.sight->playerDetected = true;
    w.frames(1, dt);
    w.sight->playerDetected = false;
    double lastSeen = 0;
    float scaleBefore = 1;
    int guard = 0;
    while (w.hub->inputScript_detected && guard++ < 600) {
      if (w.avatar->detected) lastSeen = w.e().time().unscaledTime();
      scaleBefore = w.scale();
      w.frames(1, dt);
    }
    const double realAfter = w.e().time().unscaledTime() - lastSeen;
    EXPECT_GE(realAfter, 0.4 - 1e-4) << dt;
    EXPECT_LE(realAfter, 0.4 + dt + 1e-4) << dt;
    EXPECT_LT(scaleBefore, 0.9f);
    EXPECT_FLOAT_EQ(w.scale(), 1.0f) << "unseen: whole time at once, no easing back";
  }
}

TEST(SlowMotion, OtherSlowdownsGiveWayUnlessSeenAndStoppedTimeIsLeftAlone) {
  SeenWorld w;
  w.frames(30);
  w.e().time().setTimeScale(0.5f);
  w.frames(1);
  EXPECT_FLOAT_EQ(w.scale(), 1.0f);
  w.e().time().setTimeScale(0);
  w.frames(5);
  EXPECT_FLOAT_EQ(w.scale(), 0.0f);
}

TEST(SlowMotion, SettingOffOrADreamKeepsTimeWholeButTheAvatarStillRunsAndTheLensFlashes) {
  struct Case {
    std::string camName;
    int slowmoPref;
  } cases[] = {{"Main Camera", 1}, {"Dream Camera", 0}};
  for (const Case& c : cases) {
    SeenWorld w(c.camName, c.slowmoPref);
    w.sight->playerDetected = true;
    w.frames(20);
    EXPECT_FLOAT_EQ(w.scale(), 1.0f) << c.camName;
    EXPECT_TRUE(w.hub->inputScript_detected);
    EXPECT_FLOAT_EQ(w.lens->chromaticAmount, -50.0f);
    EXPECT_TRUE(w.lens->enabled());
  }
  // A dead avatar is never slowed for.
  SeenWorld w;
  w.frames(2);
  w.avatar->KiledByTurret();
  w.sight->playerDetected = true;
  w.frames(10);
  EXPECT_FLOAT_EQ(w.scale(), 1.0f);
}

TEST(SlowMotion, LensFlashFadesOnGameTimeAndSwitchesOffThreeRealSecondsAfter) {
  SeenWorld w;
  w.sight->playerDetected = true;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.lens->chromaticAmount, -50.0f);
  EXPECT_TRUE(w.lens->enabled());
  w.sight->playerDetected = false;
  w.frames(60);  // 11 steps of sighting, the rest fading at 30 a second of game time
  EXPECT_GT(w.lens->chromaticAmount, -50.0f);
  EXPECT_LT(w.lens->chromaticAmount, -20.0f);
  w.frames(80);
  EXPECT_FLOAT_EQ(w.lens->chromaticAmount, 0.0f);  // clamped, never positive
  EXPECT_TRUE(w.lens->enabled());
  w.frames(70);
  EXPECT_FALSE(w.lens->enabled());

  // In low power mode a flash never switches the effect on.
  SeenWorld low;
  low.frames(1);
  low.hub->lowPowerMode = true;
  low.lens->setEnabled(false);
  low.sight->playerDetected = true;
  low.frames(5);
  EXPECT_FALSE(low.lens->enabled());
}

TEST(SlowMotion, SoundsFollowTimeExceptTheBossAndRunAtTheRewindSpeedInARewind) {
  SeenWorld w;
  auto* hum = w.make("Hum")->addComponent<tv::AudioSource>();
  auto* boss = w.make("BossHum")->addComponent<tv::AudioSource>();
  w.hub->SetAudioSources();
  w.sight->playerDetected = true;
  w.frames(60);
  EXPECT_NEAR(hum->pitch, 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(boss->pitch, 1.0f);
  w.sight->playerDetected = false;
  w.frames(90);
  EXPECT_NEAR(hum->pitch, 1.0f, 1e-3f);

  // The boss fight runs its rewinds at -1 instead of -2.
  w.hub->Set_Recall_Audio_Speed(-1);
  w.hub->Listen_RecallButton();
  ASSERT_TRUE(w.hub->recalling);
  w.frames(40);
  EXPECT_NEAR(hum->pitch, -1.0f, 1e-3f);
  w.hub->Listen_RecallButton();
  EXPECT_FLOAT_EQ(hum->pitch, 1.0f);
  // A mini-game's pitch, also skipping the boss.
  w.hub->SetAudioPitch(0);
  EXPECT_FLOAT_EQ(hum->pitch, 0.0f);
  EXPECT_FLOAT_EQ(boss->pitch, 1.0f);
}

TEST(GlitchBurst, GrowsOverItsGameSecondsAndPutsTheCameraBack) {
  SeenWorld w;
  w.frames(1);
  tv::Camera* lens = w.cam->getComponent<tv::Camera>();
  lens->clearFlags = tv::CameraClearFlags::SolidColor;

  // A burst of no length is on and off within the call.
  w.hub->StartGlitch_Coroutine(0);
  EXPECT_FALSE(w.glitch->enabled());
  EXPECT_EQ(lens->clearFlags, tv::CameraClearFlags::SolidColor);

  w.hub->StartGlitch_Coroutine(0.5f);
  EXPECT_TRUE(w.glitch->enabled());
  EXPECT_EQ(lens->clearFlags, tv::CameraClearFlags::DepthOnly);
  EXPECT_FLOAT_EQ(w.glitch->intensity, 0.0f);
  float last = 0;
  for (int i = 0; i < 20; ++i) {
    w.frames(1);
    EXPECT_GT(w.glitch->intensity, last);
    last = w.glitch->intensity;
  }
  EXPECT_NEAR(last, 20 * kDt, 1e-4f);
  EXPECT_TRUE(w.glitch->enabled());
  w.frames(12);
  EXPECT_FALSE(w.glitch->enabled());
  EXPECT_EQ(lens->clearFlags, tv::CameraClearFlags::SolidColor);
  EXPECT_LT(w.glitch->intensity, 0.5f);
}
