// The camera rig: the chosen size and its bounds, the death zoom, the world view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ImageEffects.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

// Each row gets its own world, and the size is saved before build() so that it is already there
// when the rig wakes.
TEST(CameraRig, ChosenSizeTable) {
  struct Case {
    bool saved;
    float orthoSize;
    float camSize;  // what the follow settles on
  };
  // Sizes from 8 to 20 pass through, 5 is raised to 8 and 25 is cut to 20. The unsaved row's 0
  // only feeds the expected value below.
  for (auto c : {Case{false, 0, 8}, Case{true, 5, 8}, Case{true, 8, 8}, Case{true, 12, 12}, Case{true, 20, 20},
                 Case{true, 25, 20}}) {
    AvatarWorld w;
    if (c.saved) w.e().prefs().setFloat("orthoSize", c.orthoSize);
    w.build();
    w.frames(2);
    // Only the lower bound applies to camSize_min: a saved 25 leaves it at 25 while camSize itself
    // settles on 20.
    EXPECT_FLOAT_EQ(w.rig->camSize_min, std::max(c.orthoSize, 8.0f)) << c.orthoSize;
    EXPECT_FLOAT_EQ(w.rig->camSize, c.camSize) << c.orthoSize;
  }
  // NaN compares false with everything, so a plain clamp could let it through; it has to come out
  // as the lower bound.
  EXPECT_FLOAT_EQ(CameraControl::ChosenSize(std::nanf("")), 8.0f);
}

TEST(CameraRig, DeathZoomsToThreeUnclampedAndTheRestartLiftsItBack) {
  AvatarWorld w;
  w.e().prefs().setFloat("orthoSize", 12);
  w.build();
  w.frames(2);
  // Slowed first, so that the scale of 1 checked below can only come from the death.
  w.e().time().setTimeScale(0.4f);
  w.avatar->KiledByTurret();
  w.frames(60);
  EXPECT_FALSE(w.rig->playerAlive);
  // 3 lies below the smallest size a player can choose, so the death zoom must bypass the 8 to 20
  // bounds.
  EXPECT_FLOAT_EQ(w.rig->camSize, 3.0f);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  w.frames(100);  // past the restart
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_TRUE(w.rig->playerAlive);
  EXPECT_FLOAT_EQ(w.rig->camSize, 12.0f);
  // A death in the middle of an overview slide does not lock the overview for good.
  w.rig->ZoomOut();
  // No frame runs after ZoomOut(), so the death lands while transitioning is still set. Left set,
  // the flag would make each later ZoomOut() be ignored.
  w.avatar->KiledByTurret();
  w.frames(2);
  EXPECT_FALSE(w.rig->transitioning);
}

TEST(CameraRig, WorldViewSizesAndTheBossFramingHolds) {
  AvatarWorld w;
  w.build();
  w.frames(2);
  w.rig->Change_FollowPlayer(false);
  w.frames(1);
  EXPECT_FALSE(w.rig->followPlayer);
  EXPECT_FLOAT_EQ(w.rig->camSize, 14.0f);
  // Pi / 4, which is 45 degrees in radians.
  EXPECT_FLOAT_EQ(w.rig->zoomOutAngle, 0.7853982f);
  w.rig->set_bossLevel();
  w.frames(1);
  EXPECT_FLOAT_EQ(w.rig->camSize, 16.0f);
  w.rig->Change_FollowPlayer(true);
  w.rig->Cancel_bossLevel();
  w.frames(1);
  EXPECT_FLOAT_EQ(w.rig->camSize, 8.0f);
}

// Both passes ask for a distance of 30 and differ only in the camera object's name, which is what
// selects the fixed length of 20.
TEST(CameraRig, DreamCameraKeepsItsOffsetAtTwentyWhateverTheDistance) {
  for (bool dream : {false, true}) {
    AvatarWorld w;
    w.build(tv::Vec3(0), dream ? "Dream Camera" : "Main Camera");
    w.rig->cameraDistance = 30;
    w.frames(1);
    EXPECT_NEAR(tv::math::magnitude(w.rig->cameraOffset), dream ? 20.0f : 30.0f, 1e-4f);
  }
}

TEST(CameraRig, GlidesOnRealTimeEvenWhileTimeStandsIntoTheWorldView) {
  AvatarWorld w;
  tv::GameObject* tile = w.make("Floor0", "Plane", tv::Vec3(10, 0, 10));
  w.build();
  w.frames(2);
  w.avatar->currentFloor = tile;
  auto* lens = w.cam->getComponent<tv::Camera>();
  // With the scale at 0 scaled time adds nothing per frame, so any movement from here on has to
  // run on unscaled time.
  w.e().time().setTimeScale(0);
  w.rig->Change_FollowPlayer(false);
  // For the tile at (10, 0, 10) the camera's resting place is (-6.683, 23.2, -6.683).
  const tv::Vec3 seat = tile->transform().position() + tv::Vec3(-16.683f, 23.2f, -16.683f);
  const float d0 = tv::math::distance(w.cam->transform().position(), seat);
  w.frames(30);
  EXPECT_LT(tv::math::distance(w.cam->transform().position(), seat), d0 * 0.5f);
  EXPECT_GT(lens->orthographicSize, 11.0f);  // gliding from 8 toward 14
  w.frames(300);
  EXPECT_LT(tv::math::distance(w.cam->transform().position(), seat), 0.05f);
  EXPECT_NEAR(lens->orthographicSize, 14.0f, 0.01f);
  // It looks at the tile's centre raised by the zoom offset.
  const tv::Vec3 look =
      tv::math::normalizeSafe(tile->transform().position() + tv::Vec3(0, 2, 0) - w.cam->transform().position());
  // Both vectors have length 1, so for small errors their distance is about the angle in radians;
  // 1e-3 is roughly 0.06 degrees.
  EXPECT_LT(tv::math::distance(w.cam->transform().forward(), look), 1e-3f);
  auto* ascii = w.cam->getComponent<tv::AsciiEffect>();
  EXPECT_EQ(ascii, nullptr);  // a rig without the effect still works
}

TEST(CameraRig, PerspectiveWorldViewOnlySwitchesTheAsciiEffectOn) {
  AvatarWorld w;
  w.build();
  auto* ascii = w.cam->addComponent<tv::AsciiEffect>();
  ascii->setEnabled(false);
  // The effect joins the camera after the rig has woken, so the test hands it over itself.
  w.rig->asciiEffect = ascii;
  w.frames(2);
  w.rig->Set_Perspective_True(true);
  w.rig->Change_FollowPlayer(false);
  EXPECT_TRUE(ascii->enabled());
  EXPECT_FLOAT_EQ(ascii->blend, 0.1f);
  // The frame puts followPlayer back to true without touching the effect; only an explicit
  // Change_FollowPlayer(true) switches that off.
  w.frames(1);
  EXPECT_TRUE(w.rig->followPlayer) << "perspective forces follow";
  EXPECT_TRUE(ascii->enabled()) << "until the follow is asked for";
  w.rig->Change_FollowPlayer(true);
  EXPECT_FALSE(ascii->enabled());
}

TEST(CameraRig, OverviewPicturesAndTypedTextWorkFromTheStart) {
  AvatarWorld w;
  w.build();
  w.frames(1);
  ASSERT_TRUE(w.rig->overviewCam_obj) << "made with the rig";
  ASSERT_TRUE(w.rig->overviewCamera);
  ASSERT_TRUE(w.rig->overviewText);
  EXPECT_FALSE(w.rig->overviewCamera->enabled());
  EXPECT_FLOAT_EQ(w.rig->overviewCamera->orthographicSize, 11.0f);

  w.rig->ZoomOut();
  EXPECT_TRUE(w.rig->transitioning);
  EXPECT_TRUE(w.rig->showingOverviewScreen);
  // ZoomOut() toggles, so without the guard this second call would turn showingOverviewScreen off
  // again in mid-slide.
  w.rig->ZoomOut();  // ignored while the slide runs
  EXPECT_TRUE(w.rig->showingOverviewScreen);
  w.frames(12);
  EXPECT_FALSE(w.rig->transitioning);
  EXPECT_TRUE(w.rig->overviewCamera->enabled());
  EXPECT_LT(w.rig->overviewCamera->rect.x, 0.5f);
  EXPECT_LT(w.rig->overviewCube_obj->transform().localScale().x, -2.0f);
  w.rig->ZoomOut();
  w.frames(13);
  EXPECT_FALSE(w.rig->showingOverviewScreen);
  EXPECT_FALSE(w.rig->overviewCamera->enabled());
  EXPECT_FALSE(w.rig->overviewCube_obj->activeSelf());

  // Typed a letter every two physics steps; an empty text only places and clears the canvas.
  w.rig->overviewText->text = "old";
  w.rig->startRoutine(w.rig->ShowText("", tv::Vec3(3, 0, 4), 30, tv::Vec3(0, 45, 0), tv::Vec3(0, 1, 0)));
  w.frames(3);
  EXPECT_EQ(w.rig->overviewText->text, "");
  EXPECT_EQ(w.rig->overviewText->fontSize, 30);
  EXPECT_TRUE(tv::math::approxEqual(w.rig->overviewCanvas_obj->transform().position(), tv::Vec3(3, 0.45f, 4)));
  // In UTF-8 the é takes two bytes, so this is four letters in five bytes, and typing has to
  // advance by letters. Four frames give two letters, and the ten after them are more than the
  // last two need.
  w.rig->startRoutine(w.rig->ShowText("zoné", tv::Vec3(0), 26, tv::Vec3(0), tv::Vec3(0)));
  w.frames(4);
  EXPECT_EQ(w.rig->overviewText->text, "zo");
  w.frames(10);
  EXPECT_EQ(w.rig->overviewText->text, "zoné");
}
