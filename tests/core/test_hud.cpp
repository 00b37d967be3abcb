// The rewind HUD: the seconds label, the late world slider, the button's forwarding, the meter's
// look, the ghost path, bounded rewind pictures and level stepping.
#include <gtest/gtest.h>

#include "core/RecallSliderAmountText.h"
#include "core/RewindButton_script.h"
#include "core/RewindScreenshotObj.h"
#include "core/worldRewind_slider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Selectable.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

// The label counts down as the slider value rises. The expected strings agree with (1 - v) * 509 /
// 60, shown to one decimal: v = 0.9 gives 0.1 * 509 / 60 = 0.848, so 0.8s.
TEST(RewindHud, SecondsLabel) {
  struct Case {
    float v;
    const char* label;
  };
  for (auto c : {Case{0, "8.5s"}, Case{0.5f, "4.2s"}, Case{1, "0.0s"}, Case{0.9f, "0.8s"}})
    EXPECT_EQ(RecallSliderAmountText::Label(c.v, 509), c.label) << c.v;
}

TEST(RewindHud, WorldSliderAppearsPastXTwentyAndStays) {
  AvatarWorld w;
  tv::GameObject* s = w.make("WorldSlider");
  w.e().createObject("Track", &s->transform());
  w.e().createObject("Handle", &s->transform());
  auto* ws = s->addComponent<worldRewind_slider>();
  // The avatar starts at x = 20 exactly, which must not be enough. The script has to stay enabled
  // here, since it is still waiting for the avatar to pass that mark.
  w.build(tv::Vec3(20, 0, 0));
  w.frames(3);
  EXPECT_FALSE(s->transform().child(0)->gameObject()->activeSelf());
  EXPECT_TRUE(ws->enabled());
  w.player->transform().setPosition(tv::Vec3(20.01f, 0, 0));
  w.frames(1);
  EXPECT_TRUE(s->transform().child(1)->gameObject()->activeSelf());
  // Having shown its children, the script switches itself off, so walking back to x = 0 cannot
  // hide them again.
  EXPECT_FALSE(ws->enabled());
  w.player->transform().setPosition(tv::Vec3(0, 0, 0));
  w.frames(2);
  EXPECT_TRUE(s->transform().child(0)->gameObject()->activeSelf());
}

TEST(RewindHud, ButtonForwardsClicksOnlyWhileInteractable) {
  AvatarWorld w;
  tv::GameObject* canvas = w.hud();
  tv::GameObject* b = w.hudButton(canvas, "RewindButton", tv::Vec2(-88, 270), tv::Vec2(130, 130));
  auto* button = b->addComponent<tv::Button>();
  b->addComponent<RewindButton_script>();
  w.build();
  w.frames(2);
  // Both presses go through the same button, so the unchanged recalling flag after the first one
  // shows that the press was swallowed by the interactable check.
  button->interactable = false;
  button->press();
  EXPECT_FALSE(w.hub->recalling);
  button->interactable = true;
  button->press();
  EXPECT_TRUE(w.hub->recalling);
}

TEST(RewindHud, MeterColourAndTheGhostPath) {
  AvatarWorld w;
  tv::GameObject* canvas = w.hud();
  tv::GameObject* b = w.hudButton(canvas, "RewindButton", tv::Vec2(-88, 270), tv::Vec2(130, 130));
  for (const char* n : {"Background", "Fill"}) {
    tv::GameObject* c = w.e().createObject(n, &b->transform());
    c->addComponent<tv::RectTransform>();
    c->addComponent<tv::Image>();
  }
  w.build();
  w.frames(2);
  tv::Image* fill = w.hub->RewindButton_img_comp.get();
  ASSERT_TRUE(fill);
  // A meter of 0.95 already passes the threshold, yet the look changes at a full meter, so colour
  // and readiness must not be tied to one test.
  w.hub->recallMeter = 0.95f;
  w.frames(1);
  EXPECT_EQ(fill->color, w.hub->recallColor_charging) << "0.95 still shows the charging colour";
  EXPECT_TRUE(w.hub->recallMeter >= w.hub->recallMeterThreshold);
  w.hub->recallMeter = 1;
  // The colour reaches white gradually, hence the 20 frames and the tolerance of 0.02.
  w.frames(20);
  EXPECT_LT(tv::math::distance(tv::Vec3(fill->color.r, fill->color.g, fill->color.b), tv::Vec3(1, 1, 1)), 0.02f);

  // The ghost path during a rewind: point 0 is entry 507, point 89 entry 5.
  for (int i = 0; i < 600; ++i) {
    // A different x in each frame makes the history entries distinguishable, and 600 frames are
    // more than enough to overwrite entry 507 with a walked position.
    w.player->transform().setPosition(tv::Vec3(static_cast<float>(i), 0, 0));
    w.frames(1);
  }
  w.hub->Listen_RecallButton();
  w.frames(1);
  tv::LineRenderer* line = w.hub->pastLocLR.get();
  ASSERT_TRUE(line);
  // The 90 points span 502 entries, so neighbouring points lie about 5.6 entries apart.
  ASSERT_EQ(line->positionCount(), 90);
  EXPECT_TRUE(line->enabled());
  EXPECT_FLOAT_EQ(line->getPosition(0).x, w.hub->playerPastPositions[507].x);
  EXPECT_FLOAT_EQ(line->getPosition(89).x, w.hub->playerPastPositions[5].x);
  EXPECT_FLOAT_EQ(line->getPosition(10).y, 0.2f);
  w.frames(20);
  // The same listener that started the rewind also ends it, and the line goes off with it.
  w.hub->Listen_RecallButton();
  w.frames(1);
  EXPECT_FALSE(line->enabled());
}

TEST(RewindHud, RewindPicturesReuseAFixedSetOfImages) {
  AvatarWorld w;
  tv::GameObject* shotCam = w.make("RewindCam");
  shotCam->addComponent<tv::Camera>();
  auto* shots = shotCam->addComponent<RewindScreenshotObj>();
  shots->thisCamRT = std::make_shared<tv::RenderTexture>(32, 18);
  w.build();
  w.frames(2);
  ASSERT_EQ(shots->textureArray.size(), 240u);
  // The addresses are kept to prove later that the images were reused in place, not replaced.
  std::vector<const tv::Texture*> first;
  for (auto& t : shots->textureArray) first.push_back(t.get());
  // Far past the first wrap: 240 captures at 0.03 s, then thinner ones.
  w.frames(60 * 30);
  EXPECT_GT(shots->captures, 300);
  // After a wrap, writing resumes at slot 120, so the slot stays in the upper half. The interval
  // below tells the number of wraps: 0.03 doubled twice is 0.12, so the 30 seconds contain two.
  EXPECT_EQ(shots->slot >= 120 && shots->slot < 240, true);
  ASSERT_EQ(shots->textureArray.size(), 240u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(shots->textureArray[i].get(), first[i]);
  EXPECT_LE(shots->textureArray_omitNew.size(), 240u);
  EXPECT_FLOAT_EQ(shots->captureInterval, 0.12f);  // doubled at each wrap
}

TEST(RewindHud, LevelSteppingStaysWithinTheCampaign) {
  struct Case {
    int saved;
    bool next;
    int after;
  };
  // The saved level is clamped to 0..29 after the step, which also pulls in values that were out
  // of range before it: 57 gives 29 and -3 gives 0.
  for (auto c : {Case{4, true, 5}, Case{4, false, 3}, Case{29, true, 29}, Case{0, false, 0}, Case{57, true, 29},
                 Case{-3, false, 0}}) {
    AvatarWorld w;
    w.build();
    w.frames(1);
    w.e().prefs().setInt("combinedLoadPoint", c.saved);
    // Stepping must put a slowed clock back to normal speed, or the next level would start at 0.4.
    w.e().time().setTimeScale(0.4f);
    if (c.next)
      w.hub->NextLevel();
    else
      w.hub->PrevLevel();
    EXPECT_EQ(w.e().prefs().getInt("combinedLoadPoint"), c.after) << c.saved << (c.next ? " next" : " prev");
    EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  }
}
