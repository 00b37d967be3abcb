// The camera rig: the chosen size and its bounds, the death zoom, the world view.
#include <cmath>

#include "test_avatar_world.h"

using namespace playtest;

TEST(CameraRig, ChosenSizeTable) {
  struct Case {
    bool saved;
    float orthoSize;
    float camSize;  // what the follow settles on
  };
  for (auto c : {Case{false, 0, 8}, Case{true, 5, 8}, Case{true, 8, 8}, Case{true, 12, 12}, Case{true, 20, 20},
                 Case{true, 25, 20}}) {
    World w;
    if (c.saved) w.e().prefs().setFloat("orthoSize", c.orthoSize);
    w.build();
    w.frames(2);
    EXPECT_FLOAT_EQ(w.rig->camSize_min, std::max(c.orthoSize, 8.0f)) << c.orthoSize;
    EXPECT_FLOAT_EQ(w.rig->camSize, c.camSize) << c.orthoSize;
  }
  EXPECT_FLOAT_EQ(CameraControl::ChosenSize(std::nanf("")), 8.0f);
}

TEST(CameraRig, DeathZoomsToThreeUnclampedAndTheRestartLiftsItBack) {
  World w;
  w.e().prefs().setFloat("orthoSize", 12);
  w.build();
  w.frames(2);
  w.e().time().setTimeScale(0.4f);
  w.avatar->KiledByTurret();
  w.frames(60);
  EXPECT_FALSE(w.rig->playerAlive);
  EXPECT_FLOAT_EQ(w.rig->camSize, 3.0f);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  w.frames(100);  // past the restart
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_TRUE(w.rig->playerAlive);
  EXPECT_FLOAT_EQ(w.rig->camSize, 12.0f);
}

TEST(CameraRig, WorldViewSizesAndTheBossFramingHolds) {
  World w;
  w.build();
  w.frames(2);
  w.rig->Change_FollowPlayer(false);
  w.frames(1);
  EXPECT_FALSE(w.rig->followPlayer);
  EXPECT_FLOAT_EQ(w.rig->camSize, 14.0f);
  EXPECT_FLOAT_EQ(w.rig->zoomOutAngle, 0.7853982f);
  w.rig->set_bossLevel();
  w.frames(1);
  EXPECT_FLOAT_EQ(w.rig->camSize, 16.0f);
  w.rig->Change_FollowPlayer(true);
  w.rig->Cancel_bossLevel();
  w.frames(1);
  EXPECT_FLOAT_EQ(w.rig->camSize, 8.0f);
}

TEST(CameraRig, DreamCameraKeepsItsOffsetAtTwentyWhateverTheDistance) {
  for (bool dream : {false, true}) {
    World w;
    w.build(tv::Vec3(0), dream ? "Dream Camera" : "Main Camera");
    w.rig->cameraDistance = 30;
    w.frames(1);
    EXPECT_NEAR(tv::math::magnitude(w.rig->cameraOffset), dream ? 20.0f : 30.0f, 1e-4f);
  }
}
