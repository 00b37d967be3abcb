// The dreams as a player sees them, drawn offscreen over the first level (the station's level):
// the trainyard's floating figures and the hands sweeping in, the graveyard's coffin and smoke,
// the playground's figures dim and lit, its blackout, red growth and return, the cube with its
// doors and a door walked into, and the campaign looking the same before a dream and after it.
// Frames go to the tests' output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "story/Dream_Door.h"
#include "story/Rubik_Scene_script.h"
#include "story/backToReality.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

struct DreamShot {
  tv::test::LevelWorld level;
  tv::RenderService* render = nullptr;
  explicit DreamShot(const std::string& dream, int width = 960, int height = 540) : level(options()) {
    if (!openLevel("Level_1", width, height)) return;
    enter(dream);
  }
  // Only the level; `enter` opens a dream over it later.
  DreamShot(int width, int height, const std::string& levelName) : level(options()) {
    openLevel(levelName, width, height);
  }
  bool openLevel(const std::string& name, int width, int height) {
    tv::Engine& e = level.engine;
    render = e.service<tv::RenderService>();
    if (!render || !render->drawing()) return false;
    render->setScreenSize(width, height);
    PrefKeys::combinedLoadPoint.set(e.prefs(), 3);
    level.open(name);
    level.frames(3);
    return true;
  }
  void enter(const std::string& dream) {
    tv::Engine& e = level.engine;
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
  tv::Texture save(const std::string& name) {
    tv::Texture shot;
    EXPECT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name + ".png")));
    return shot;
  }
  // Runs frames until `done` holds, at most `seconds` of them; whether it came.
  template <class F>
  bool until(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) level.frames(1);
    return done();
  }
  // The colour `shot` shows at a world point.
  tv::Color pixelAt(const tv::Texture& shot, tv::Vec3 world) {
    const tv::Vec3 p = e().findWithTag("MainCamera")->getComponent<tv::Camera>()->worldToScreenPoint(world);
    return shot.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

// Mean difference of two pictures of one size, per channel, 0..1.
float difference(const tv::Texture& a, const tv::Texture& b) {
  if (a.pixels().size() != b.pixels().size() || a.pixels().empty()) return 1;
  double sum = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
  return static_cast<float>(sum / (a.pixels().size() * 255.0));
}

// Mean of the red, green and blue of every pixel, 0..1.
float brightness(const tv::Texture& t) {
  double sum = 0;
  for (size_t i = 0; i + 3 < t.pixels().size(); i += 4) sum += t.pixels()[i] + t.pixels()[i + 1] + t.pixels()[i + 2];
  return static_cast<float>(sum / (t.pixels().size() / 4 * 3 * 255.0));
}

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

// The dim figures show their tint and no more (it pulses up to (0, 0.22, 0.31)); a lit one is
// plainly brighter. Walking up to all four takes the playground black, then red, then back.
TEST(DreamScreenshots, PlaygroundFiguresDimThenLitThenBlackoutRedGrowthAndReturn) {
  DreamShot s("Playground_Dream");
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  const std::string F = "PlaygroundDream/Figures/Figure";
  auto torso = [&](int i) { return s.e().find(F + std::to_string(i) + "/Hips/Spine/Spine1")->transform().position(); };
  s.seconds(2.5f);
  tv::Texture dim = s.save("dream_playground_dim");
  for (int i = 0; i < 4; ++i) {
    const tv::Color c = s.pixelAt(dim, torso(i));
    EXPECT_LT(c.r, 0.02f) << "figure " << i;
    EXPECT_LT(c.g, 0.2196f + 0.02f) << "figure " << i;
    EXPECT_LT(c.b, 0.3137f + 0.02f) << "figure " << i;
    // Its head, dark, is no brighter than the tint either.
    const tv::Color h = s.pixelAt(
        dim, s.e().find(F + std::to_string(i) + "/Hips/Spine/Spine1/Spine2/Neck/Head")->transform().position());
    EXPECT_LT(std::max({h.r, h.g, h.b}), 0.3137f + 0.02f) << "figure " << i;
  }
  backToReality* ctl = s.e().findObjectOfType<backToReality>();
  tv::Camera* cam = s.e().findWithTag("MainCamera")->getComponent<tv::Camera>();
  ASSERT_TRUE(ctl && cam);
  for (int i = 0; i < 4; ++i) {
    const tv::Vec3 f = s.e().find(F + std::to_string(i))->transform().position();
    s.walkTo(f + tv::Vec3(-1.2f, 0, -1.2f));
    ASSERT_TRUE(s.until(20,
                        [&] {
                          tv::Vec3 d = s.at() - f;
                          return d.x * d.x + d.z * d.z < 2.5f * 2.5f;
                        }))
        << "walked up to figure " << i;
    if (i == 0) {
      s.seconds(0.5f);
      tv::Texture lit = s.save("dream_playground_lit");
      const tv::Color c = s.pixelAt(lit, torso(0));
      EXPECT_GT(c.r + c.g + c.b, 2 * (0.2196f + 0.3137f)) << "the lit figure is plainly brighter";
    }
  }
  ASSERT_TRUE(s.until(3, [&] { return cam->nearClip > 700; })) << "the blackout";
  s.seconds(0.3f);
  tv::Texture black = s.save("dream_playground_blackout");
  EXPECT_LT(brightness(black), 0.1f) << "all but the HUD";
  ASSERT_TRUE(s.until(2, [&] { return ctl->started; })) << "the red phase";
  s.seconds(2);
  tv::Texture red = s.save("dream_playground_red");
  const tv::Color corner = red.getPixel(4, red.height() - 4);
  EXPECT_GT(corner.r, 0.5f);
  EXPECT_LT(corner.g, 0.2f);
  ASSERT_TRUE(s.until(12, [&] { return tv::math::distance(s.at(), ctl->teleport.returnPoint) < 0.1f; }));
  s.seconds(3);
  s.save("dream_playground_back");
}

TEST(DreamScreenshots, RubikCubeTurnsAndDoorsGrowAndOpenAndADoorLeadsBack) {
  // Smaller: the doors take 10 s to appear and the software renderer draws every frame.
  DreamShot s("Rubik_Dream", 640, 360);
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.walkTo(s.at() + tv::Vec3(0, 0, -4));
  s.seconds(16);
  s.save("dream_rubik");
  // Wait in front of the first door; step in whenever it stands open.
  auto* scene = s.e().findObjectOfType<Rubik_Scene_script>();
  ASSERT_TRUE(scene && !scene->doors.empty());
  tv::GameObject* door = scene->doors[0].get();
  Dream_Door* d = door->getComponent<Dream_Door>();
  ASSERT_TRUE(d && d->boxCol);
  const tv::Vec3 p = door->transform().position(), root = scene->transform()->position();
  tv::Vec3 in = root - p;
  in.y = 0;
  const tv::Vec3 front = p + tv::math::normalizeSafe(in) * 1.5f;
  bool shown = false;
  ASSERT_TRUE(s.until(60, [&] {
    const bool open = d->boxCol->enabled();
    s.walkTo(open ? p : front);
    if (open && !shown && tv::math::distance(s.at(), p) < 1.2f) {
      s.save("dream_rubik_door");
      shown = true;
    }
    return tv::math::distance(s.at(), DreamTeleport::DreamArrival()) > 30;
  })) << "the open door leads out of the dream";
  s.seconds(1.5f);
  s.save("dream_rubik_back");  // beside the station (the first level's rewind lesson may stop time there)
}

// The campaign's own look: its fast bloom starts where a dream's return leaves it, so 10 s after
// the graveyard dream hands the avatar back the level looks as it did before the dream.
TEST(DreamScreenshots, TheCampaignLooksAsBefore10sAfterADreamsReturn) {
  DreamShot s(640, 360, "CombineTest");
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::BloomEffect* bloom = s.e().findWithTag("MainCamera")->getComponent<tv::BloomEffect>();
  ASSERT_TRUE(bloom);
  s.walkTo(s.at());
  s.seconds(2);
  EXPECT_TRUE(bloom->enabled());
  EXPECT_NEAR(bloom->threshold, 0.28f, 0.01f) << "at the level's start";
  EXPECT_NEAR(bloom->intensity, 1.25f, 0.01f) << "at the level's start";
  const tv::Vec3 spot = s.at();
  tv::Texture before = s.save("campaign_before_dream");
  // The dream hands the avatar back 4 units west of where it stood: start it 4 units east.
  s.level.findPlayer()->transform().setPosition(spot + tv::Vec3(4, 0, 0));
  s.walkTo(spot + tv::Vec3(4, 0, 0));
  s.level.frames(2);
  s.enter("Dream_Graveyard");
  backToReality* ctl = s.e().findObjectOfType<backToReality>();
  ASSERT_TRUE(ctl);
  ctl->timerCount = 1;  // the way back is the same from any countdown
  s.seconds(2.5f);
  ctl->StartTimerBackToReality();
  ASSERT_TRUE(s.until(10, [&] { return tv::math::distance(s.at(), ctl->teleport.returnPoint) < 0.1f; }));
  s.seconds(10);
  EXPECT_TRUE(bloom->enabled());
  EXPECT_NEAR(bloom->threshold, 0.28f, 0.01f) << "10 s after the return";
  EXPECT_NEAR(bloom->intensity, 1.25f, 0.01f) << "10 s after the return";
  tv::Texture after = s.save("campaign_after_dream");
  EXPECT_LT(tv::math::distance(s.at(), spot), 0.2f);
  EXPECT_LT(difference(before, after), 0.02f) << "no halo, no bleached HUD";
  EXPECT_NEAR(brightness(after), brightness(before), 0.01f);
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
