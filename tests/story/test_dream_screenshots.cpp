// The dreams as a player sees them, drawn offscreen over the first level (the station's level):
// the trainyard's floating figures and the hands sweeping in, the graveyard's coffin and smoke,
// the playground's figures lit, its blackout and red growth, and the cube with its doors.
// Frames go to the tests' output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "story/backToReality.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

struct DreamShot {
  tv::test::LevelWorld level;
  tv::RenderService* render = nullptr;
  explicit DreamShot(const std::string& dream, int width = 960, int height = 540) : level(options()) {
    tv::Engine& e = level.engine;
    render = e.service<tv::RenderService>();
    if (!render || !render->drawing()) return;
    render->setScreenSize(width, height);
    PrefKeys::combinedLoadPoint.set(e.prefs(), 3);
    level.open("Level_1");
    level.frames(3);
    e.scenes().loadScene(dream, tv::LoadMode::Additive);
    level.frames(3);
    EXPECT_TRUE(e.scenes().isLoaded(dream));
    EXPECT_EQ(e.log().count("scene " + dream), 0) << "every type, field and reference resolves";
  }
  static tv::EngineOptions options() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 5;
    return eo;
  }
  bool drawing() const { return render && render->drawing(); }
  tv::Engine& e() { return level.engine; }
  void seconds(float s) { level.frames(static_cast<int>(s * 60)); }
  void walkTo(tv::Vec3 p) { level.findHub()->raycastPoint = p; }
  tv::Vec3 at() { return level.findPlayer()->transform().position(); }
  void save(const std::string& name) {
    tv::Texture shot;
    ASSERT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name + ".png")));
  }
};

}  // namespace

TEST(DreamScreenshots, TrainyardFiguresFloatAndTheHandsSweepIn) {
  DreamShot s("Dream_Trainyard");
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.seconds(2.5f);
  s.save("dream_trainyard_walk");
  tv::Vec3 trig = s.e().find("TrainyardDream/SmokeGlitchTrigger")->transform().position();
  s.walkTo(trig + tv::Vec3(1.5f, 0, 0));
  s.seconds(2.5f);
  // Back toward the hands coming along +x.
  s.walkTo(s.at() + tv::Vec3(-9, 0, 0));
  s.seconds(3.5f);
  s.save("dream_trainyard_hands");
}

TEST(DreamScreenshots, ATouchGlitchesBackToACalmLevelWithItsRewindButton) {
  DreamShot s("Dream_Trainyard", 640, 360);
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  backToReality* ctl = s.e().findObjectOfType<backToReality>();
  ASSERT_TRUE(ctl);
  ctl->timerCount = 1;  // a short countdown keeps the software renderer's frames few
  const bool shownBefore = s.e().find("RewindButton") != nullptr;
  tv::Vec3 trig = s.e().find("TrainyardDream/SmokeGlitchTrigger")->transform().position();
  s.walkTo(trig + tv::Vec3(1.5f, 0, 0));
  for (int i = 0; i < 60 * 30 && !ctl->started; ++i) s.level.frames(1);
  ASSERT_TRUE(ctl->started);
  s.walkTo(s.at());
  for (int i = 0; i < 60 * 30 && tv::math::distance(s.at(), ctl->teleport.returnPoint) > 0.1f; ++i) s.level.frames(1);
  // Through the 2.5 s fade, then the sighting ends by its 10-step rule.
  for (int i = 0; i < 60 * 10 && !s.level.findAvatar()->enabled(); ++i) s.level.frames(1);
  s.seconds(1.5f);
  EXPECT_FALSE(s.level.findAvatar()->detected);
  EXPECT_EQ(s.e().find("RewindButton") != nullptr, shownBefore) << "the rewind button is as it was";
  EXPECT_FALSE(s.level.findAvatar()->hands_present);
  s.save("dream_trainyard_back");
}

TEST(DreamScreenshots, GraveyardCoffinSinksAndFiguresCreepInSmoke) {
  DreamShot s("Dream_Graveyard");
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.seconds(2.5f);
  s.save("dream_graveyard_still");
  s.walkTo(s.e().find("GraveyardDream/TrippyArea")->transform().position());
  s.seconds(3.5f);
  s.save("dream_graveyard_event");
}

TEST(DreamScreenshots, PlaygroundFiguresLightUpThenRedGrowth) {
  DreamShot s("Playground_Dream");
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.seconds(2.5f);
  const tv::Vec3 f = s.e().find("PlaygroundDream/Figures/Figure0")->transform().position();
  s.walkTo(f + tv::Vec3(-1.5f, 0, -1.5f));
  s.seconds(2.5f);
  s.save("dream_playground_lit");
  for (int i = 1; i < 4; ++i) {
    tv::GameObject* g = s.e().find("PlaygroundDream/Figures/Figure" + std::to_string(i));
    s.level.findPlayer()->transform().setPosition(g->transform().position() + tv::Vec3(1, 0.3f, 1));
    s.walkTo(s.at());
    s.seconds(0.3f);
  }
  s.seconds(5.5f);
  s.save("dream_playground_red");
}

TEST(DreamScreenshots, RubikCubeTurnsAndDoorsGrowAndOpen) {
  // Smaller: the doors take 10 s to appear and the software renderer draws every frame.
  DreamShot s("Rubik_Dream", 640, 360);
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.walkTo(s.at() + tv::Vec3(0, 0, -4));
  s.seconds(16);
  s.save("dream_rubik");
}

TEST(DreamScreenshots, CubeDreamStandsOnItsOwn) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tv::test::LevelWorld level(DreamShot::options());
  tv::RenderService* render = level.engine.service<tv::RenderService>();
  if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  render->setScreenSize(960, 540);
  ASSERT_TRUE(level.open("CubeDream"));
  EXPECT_EQ(level.engine.log().count("scene CubeDream"), 0) << "every type, field and reference resolves";
  level.frames(120);
  ASSERT_TRUE(level.findAvatar());
  tv::Texture shot;
  ASSERT_TRUE(render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("dream_cubedream.png")));
}
