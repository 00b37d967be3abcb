// Scene transitions: the loading scene's music rule and target check, the camera-zoom
// transition, the portal back into the campaign, and the level panel's loader.
#include <gtest/gtest.h>

#include <cmath>

#include "core/BackToMainGame.h"
#include "core/Door_loading_script.h"
#include "core/End_level_script.h"
#include "core/LoadingScreen.h"
#include "core/PrefKeys.h"
#include "core/levelLoader.h"
#include "engine/audio/AudioSource.h"
#include "support/AvatarWorld.h"
#include "support/FakeLevelScenes.h"

using tv::test::FakeLevelScenes;

namespace {

// Stands in for the loading scene. The fake level scenes note each load request as text in asked,
// which is how the tests learn what was loaded and when.
struct LoadingWorld {
  tv::Engine engine;
  FakeLevelScenes* scenes = nullptr;
  tv::AudioSource* music = nullptr;
  tv::GameObject* bgm = nullptr;
  tv::GameObject* spinner = nullptr;

  LoadingWorld(int target, bool withMusic = true, float volume = 0.3f) {
    engine.scenes().createScene("loadingScreen");
    scenes = &FakeLevelScenes::install(engine);
    scenes->buildCount = 54;
    PrefKeys::SelectedLevel.set(engine.prefs(), target);
    // This is the player's chosen volume, the level the campaign fade climbs to. The volume
    // argument is only where the music source starts.
    PrefKeys::BGM_volume.set(engine.prefs(), 0.3f);
    if (withMusic) {
      bgm = engine.createObject("BGM");
      bgm->tag = "BGM";
      music = bgm->addComponent<tv::AudioSource>();
      music->volume = volume;
    }
    tv::GameObject* loader = engine.createObject("Loader");
    // The loader stays off while its component is added and given its graphic, and wakes at the
    // end of the constructor, when the music object, the preferences and the stopped clock are all
    // in place.
    loader->setActive(false);
    spinner = engine.createObject("Spinner");
    loader->addComponent<LoadingScreen>()->spinGraphic = spinner;
    engine.time().setTimeScale(0);  // left stopped by the scene before
    loader->setActive(true);
  }
  // Frames until the target load begins (or a limit).
  int framesToLoad(int limit = 400) {
    // Counts from 1, so a load asked for in the very first frame gives 1, and -1 means none came
    // within the limit. It moves the engine on, so callers must count these frames too.
    for (int n = 1; n <= limit; ++n) {
      engine.frame(1.0f / 60);
      for (auto& a : scenes->asked)
        if (a.rfind("single async ", 0) == 0) return n;
    }
    return -1;
  }
  std::string loadAsked() const {
    // The prefix is 13 characters long, so "single async 51" gives "51". An empty result means no
    // such request was made.
    for (auto& a : scenes->asked)
      if (a.rfind("single async ", 0) == 0) return a.substr(13);
    return "";
  }
};

}  // namespace

TEST(Loading, TheMusicRuleAndTheTargetCheckByTarget) {
  // Target 3 fades the music up from silence in 2 seconds, 51 fades it out in 0.6, and 8 leaves it
  // alone and loads at once. With 54 scenes in the build, 99 and -1 are out of range and fall back
  // to 0, both with the "too high" message. 46 is in range but has no scene file, so it also falls
  // back to 0, with a message of its own.
  struct Case {
    int target;
    const char* loads;
    float seconds;  // before the load begins
    float volumeAfter;
    bool tooHigh;
  };
  for (const Case& c :
       {Case{3, "3", 2.0f, 0.3f, false}, Case{51, "51", 0.6f, 0.0f, false}, Case{8, "8", 0.0f, 0.3f, false},
        Case{99, "0", 0.0f, 0.3f, true}, Case{-1, "0", 0.0f, 0.3f, true}, Case{46, "0", 0.0f, 0.3f, false}}) {
    LoadingWorld w(c.target, true, c.target == 3 ? 0.0f : 0.3f);
    // Set after the loader has woken but before any frame, so the check for a scene file has to
    // happen later than waking.
    w.scenes->withoutFile = {46};
    const int n = w.framesToLoad();
    ASSERT_GT(n, 0) << c.target;
    EXPECT_EQ(w.loadAsked(), c.loads) << c.target;
    // The tolerance is about three frames at 60 a second, so an immediate load, which counts as
    // frame 1, still passes as 0 seconds.
    EXPECT_NEAR(n / 60.0f, c.seconds, 0.06f) << c.target;
    // Must stop the test here, because the next check reads the audio source on this object.
    ASSERT_TRUE(w.engine.findWithTag("BGM")) << c.target << ": the music object stays";
    EXPECT_NEAR(w.music->volume, c.volumeAfter, 0.01f) << c.target;
    EXPECT_EQ(w.engine.log().contains("too high"), c.tooHigh) << c.target;
    EXPECT_EQ(w.engine.log().contains("no scene file at build index 46: loading the start menu"), c.target == 46);
    EXPECT_TRUE(w.engine.log().contains("54: build scene count"));
    EXPECT_TRUE(w.engine.log().contains("loading scene: " + std::string(c.loads)));
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
  }
}

TEST(Loading, TheEndingLosesTheMusicObjectBeforeItLoads) {
  LoadingWorld w(50);
  // The music object goes in the same frame that asks for the load, so w.music must not be used
  // after this.
  EXPECT_EQ(w.framesToLoad(), 1);
  EXPECT_EQ(w.loadAsked(), "50");
  EXPECT_FALSE(w.engine.findWithTag("BGM"));
}

TEST(Loading, TheCampaignFadeSwitchesBackOnAMusicSourceACheckpointSwitchedOff) {
  LoadingWorld w(3, true, 0.0f);
  w.music->setEnabled(false);
  w.engine.frame(1.0f / 60);
  EXPECT_TRUE(w.music->enabled());
  // The fade lasts about 120 frames and one has already run. The limit of 100 shows that the full
  // fade still takes place after the source is switched back on.
  EXPECT_GT(w.framesToLoad(), 100);
  EXPECT_NEAR(w.music->volume, 0.3f, 0.01f);
}

TEST(Loading, WithoutMusicTheLoadBeginsAtOnceAndTheGraphicSpins) {
  LoadingWorld w(3, false);
  EXPECT_EQ(w.framesToLoad(), 1);
  w.engine.frame(1.0f / 60);
  w.engine.frame(1.0f / 60);
  // framesToLoad ran one frame and two more followed. Three steps of -10 degrees make -30, which
  // reads back as 330.
  EXPECT_NEAR(w.spinner->transform().localEulerAngles().z, 360 - 30, 1e-3f) << "10 degrees a frame";
}

TEST(Loading, TheZoomTransitionClosesOverSevenSecondsThenLoads) {
  for (int target : {45, 70}) {
    tv::Engine engine;
    engine.scenes().createScene("DoorScene");
    FakeLevelScenes& scenes = FakeLevelScenes::install(engine);
    scenes.buildCount = 62;
    PrefKeys::SelectedLevel.set(engine.prefs(), target);
    tv::GameObject* go = engine.createObject("Door");
    auto* a = engine.createObject("CamA")->addComponent<tv::Camera>();
    auto* b = engine.createObject("CamB")->addComponent<tv::Camera>();
    auto* door = go->addComponent<Door_loading_script>();
    door->sceneCam = a;
    door->renderCam = b;
    engine.frame(1.0f / 60);
    // Seven seconds are 420 frames, so the view narrows by 180 / 420, about 0.43 degrees, each
    // frame.
    EXPECT_NEAR(a->fieldOfView, 180 - 180.0f / 420, 0.01f);
    // With the frame above this makes 210 of 420, so the angle is half of 180.
    for (int i = 0; i < 209; ++i) engine.frame(1.0f / 60);
    EXPECT_NEAR(b->fieldOfView, 90, 0.1f) << "half way";
    EXPECT_TRUE(scenes.asked.empty());
    // Brings the total to 425, five frames past the end, leaving room for the load request to go
    // out.
    for (int i = 0; i < 215; ++i) engine.frame(1.0f / 60);
    // Comparing the whole list also proves there was only one request. Of 62 scenes 45 exists,
    // while 70 is out of range and becomes 0.
    EXPECT_EQ(scenes.asked, std::vector<std::string>{"single " + std::to_string(target == 70 ? 0 : target)});
    EXPECT_EQ(engine.log().contains("too high"), target == 70);
    // The closed view stands at 0 degrees; only its projection keeps to a drawable angle.
    EXPECT_FLOAT_EQ(a->fieldOfView, 0);
    // Both ends break a plain perspective formula: at 0 the tangent of the half angle is zero, and
    // at 180 it has no finite value. The positive check also rules out a flipped picture.
    for (float fov : {0.0f, 180.0f}) {
      a->fieldOfView = fov;
      const tv::Mat4 m = a->projectionMatrix();
      EXPECT_TRUE(std::isfinite(m[0][0]) && std::isfinite(m[1][1]) && m[1][1] > 0) << fov;
    }
  }
}

TEST(Loading, ThePortalDarkensThenRestartsTheCampaignAtSeventeen) {
  tv::test::AvatarWorld w("Dream_Trainyard");
  FakeLevelScenes& scenes = FakeLevelScenes::install(w.e());
  w.build(tv::Vec3(0, 0, -8));
  tv::GameObject* canvas = w.hud();
  tv::GameObject* white = w.e().createObject("White", &canvas->transform());
  white->addComponent<tv::RectTransform>();
  auto* img = white->addComponent<tv::Image>();
  // Off beforehand, so that the portal must switch the picture on itself.
  white->setActive(false);
  auto* portal = w.make("Portal")->addComponent<BackToMainGame>();
  portal->whiteImg = img;
  w.frames(10);
  EXPECT_FALSE(portal->loading) << "8 units away";
  // The portal's reach lies somewhere between 4.9 and 8 units, since at 8 it did nothing.
  w.player->transform().setPosition(tv::Vec3(0, 0, -4.9f));
  w.frames(1);
  EXPECT_TRUE(portal->loading);
  EXPECT_TRUE(white->activeSelf());
  w.frames(60);
  EXPECT_NEAR(img->color.a, 1.0f, 0.05f) << "a second in";
  // The picture darkens to black, whatever its object is called.
  EXPECT_EQ(img->color.r, 0.0f);
  EXPECT_TRUE(scenes.asked.empty());
  // 75 frames since the avatar came near. The request must come after the 61st, once the screen is
  // dark, and by the 75th.
  w.frames(14);
  EXPECT_EQ(scenes.asked, std::vector<std::string>{"single 1"});
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(w.e().prefs()), 17);
  EXPECT_EQ(PrefKeys::SelectedLevel.get(w.e().prefs()), 3);
}

TEST(Loading, TheLevelPanelAndTheEndingMarkers) {
  tv::Engine engine;
  engine.scenes().createScene("startMenu");
  FakeLevelScenes& scenes = FakeLevelScenes::install(engine);
  auto* loader = engine.createObject("Panel")->addComponent<levelLoader>();
  loader->LoadLevelNumber(3);
  // The panel's number is stored one higher, so 3 selects 4, and the level is reached through the
  // loading screen, not directly.
  EXPECT_EQ(PrefKeys::SelectedLevel.get(engine.prefs()), 4);
  EXPECT_EQ(scenes.asked, std::vector<std::string>{"single loadingScreen"});
  loader->UnlockEverything();
  EXPECT_EQ(PrefKeys::loadPoint_high.get(engine.prefs()), 100);
  EXPECT_EQ(PrefKeys::fileFolder(29).get(engine.prefs()), 1);
  loader->DeleteSaves();
  // Deleting removes the key itself; a value reset to 0 would still exist and fail here.
  EXPECT_FALSE(PrefKeys::loadPoint_high.exists(engine.prefs()));
  engine.createObject("End")->addComponent<End_level_script>();
  // The marker does its work when the engine runs it, so a frame is needed before the preference
  // can be read.
  engine.frame(1.0f / 60);
  EXPECT_EQ(PrefKeys::Game_Completed.get(engine.prefs()), 1);
}
