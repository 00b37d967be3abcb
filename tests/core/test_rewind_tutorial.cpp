// The rewind tutorial: refusals before it is ready and after closing, the stop of time with
// blur and zoom, the close button, the way back to ready, and the canvas's header rows.
#include <gtest/gtest.h>

#include "core/Rewind_GlitchTutorial.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
struct TutorialWorld {
  AvatarWorld w;
  Rewind_GlitchTutorial* tut = nullptr;
  tv::GameObject* canvas = nullptr;
  tv::GameObject* panel = nullptr;
  tv::BlurEffect* blur = nullptr;
  tv::Collider* avatarCol = nullptr;

  TutorialWorld() {
    w.floor(tv::Vec3(0), 30);
    w.build();
    blur = w.cam->addComponent<tv::BlurEffect>();
    blur->setEnabled(false);
    w.e().beginAwakeBatch();
    canvas = w.make("RewindTutoCanvas");
    panel = w.e().createObject("Panel", &canvas->transform());
    panel->transform().setLocalScale(tv::Vec3(1));
    canvas->setActive(false);
    tv::GameObject* glitch = w.make("RewindGlitch", "Untagged", tv::Vec3(2, 0.5f, 0));
    glitch->addComponent<tv::MeshFilter>();
    glitch->addComponent<tv::MeshRenderer>();
    tut = glitch->addComponent<Rewind_GlitchTutorial>();
    tut->rewindTutoCanvas = canvas;
    w.e().endAwakeBatch();
    avatarCol = w.player->getComponent<tv::Collider>();
    if (!avatarCol) avatarCol = w.player->addComponent<tv::SphereCollider>();
  }
  void touch() { tut->onTriggerEnter(*avatarCol); }
  void realSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) w.e().frame(kDt);
  }
};
}  // namespace

TEST(RewindTutorial, RefusesTouchesUntilReadyThenStopsTimeBlursAndZooms) {
  TutorialWorld s;
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, 0) << "the panel starts shrunk to nothing";
  s.realSeconds(0.9f);
  s.touch();  // within the first second nothing can be ready
  EXPECT_FALSE(s.tut->interacted);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  s.realSeconds(2.2f);
  ASSERT_TRUE(s.tut->ready) << "ready within 1 to 3 s";
  EXPECT_EQ(s.tut->mat->color, s.tut->activeColor);

  const float angle = s.tut->zAngle;
  s.touch();
  EXPECT_TRUE(s.tut->interacted);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
  EXPECT_TRUE(s.blur->enabled());
  EXPECT_TRUE(s.canvas->activeSelf());
  s.realSeconds(0.25f);  // the zoom takes 0.2 s of real time
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, Rewind_GlitchTutorial::kShownScale);
  EXPECT_FLOAT_EQ(s.tut->zAngle, angle) << "the spin stands still with time";
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0) << "a second touch changes nothing";
}

TEST(RewindTutorial, AfterClosingDimUntilThreeUnitsAwayAndTheHoldHasPassed) {
  TutorialWorld s;
  s.realSeconds(3.1f);
  s.touch();
  s.realSeconds(0.3f);
  s.tut->SetWatched();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  EXPECT_TRUE(s.tut->tutorialGraphicWatched);
  EXPECT_FALSE(s.blur->enabled());
  EXPECT_FALSE(s.tut->ready);
  EXPECT_EQ(s.tut->mat->color, s.tut->inactiveColor);
  s.realSeconds(0.3f);
  EXPECT_FALSE(s.canvas->activeSelf()) << "zoomed away and hidden";
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, 0);

  // The avatar stays close: the object stays dim however long.
  s.realSeconds(8);
  s.touch();
  EXPECT_FALSE(s.tut->ready);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  // 3 units off, it lights again at the next half-second check.
  s.w.avatar->setEnabled(false);
  s.w.player->transform().setPosition(s.tut->transform()->position() + tv::Vec3(0, 0, 3.2f));
  s.realSeconds(0.6f);
  EXPECT_TRUE(s.tut->ready);
  EXPECT_EQ(s.tut->mat->color, s.tut->activeColor);
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
}

TEST(RewindTutorial, TheHoldRefusesAnEarlyReturnEvenWhenReady) {
  TutorialWorld s;
  s.realSeconds(3.1f);
  s.w.avatar->setEnabled(false);
  s.touch();
  s.tut->SetWatched();  // closed at once: the zoom-out's 5 s hold runs
  s.w.player->transform().setPosition(s.tut->transform()->position() + tv::Vec3(4, 0, 0));
  s.realSeconds(1);
  EXPECT_TRUE(s.tut->ready);
  EXPECT_TRUE(s.tut->interacted);
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1) << "refused during the hold";
  s.realSeconds(4.5f);
  EXPECT_FALSE(s.tut->interacted);
  tv::GameObject* other = s.w.make("Crate", "Untagged", s.tut->transform()->position());
  s.tut->onTriggerEnter(*other->addComponent<tv::SphereCollider>());
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1) << "only the avatar counts";
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
}

TEST(RewindTutorial, HeaderRows) {
  AvatarWorld w;  // the tables come from the engine's resources
  EXPECT_EQ(Rewind_tuto_header::HeaderText(true, "en"), "REWIND - LOCAL");
  EXPECT_EQ(Rewind_tuto_header::HeaderText(false, "en"), "REWIND - GLOBAL");
  EXPECT_EQ(Rewind_tuto_header::HeaderText(false, "de"), "ZURÜCKSPULEN - GLOBAL");
}
