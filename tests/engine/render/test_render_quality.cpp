// The renderer's two qualities: which one a machine gets, how the application's quality level
// picks one, and that the first level drawn the cheap way still shows what the full one shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/PrefKeys.h"
#include "engine/platform/Application.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "opposition/enemySc.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

TEST(RenderQuality, SoftwareRasterizersAreKnownByName) {
  const struct {
    const char* device;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"Null Device", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tv::RenderService::isSoftwareDevice(c.device), c.software) << c.device;
}

TEST(RenderQuality, TheApplicationsLevelPicksTheRenderersQuality) {
  tv::test::LevelWorld w;  // headless: a render service without a backend
  auto* app = w.engine.service<tv::Application>();
  auto* render = tv::RenderService::of(w.engine);
  ASSERT_TRUE(app && render);
  EXPECT_EQ(app->qualityLevel(), 2) << "no device to ask: the highest level";
  app->setQualityLevel(0);
  EXPECT_EQ(render->quality, tv::RenderQuality::Cheap);
  app->setQualityLevel(1);
  EXPECT_EQ(render->quality, tv::RenderQuality::Full);
  app->setQualityLevel(-4);
  EXPECT_EQ(app->qualityLevel(), 0);
  EXPECT_EQ(render->quality, tv::RenderQuality::Cheap);
}

TEST(RenderQuality, TheStoredGraphicsLevelPicksTheQualityWhenALevelStarts) {
  const struct {
    int lowPowerMode;  // -1: never stored
    int level;
    tv::RenderQuality quality;
  } cases[] = {
      {1, 0, tv::RenderQuality::Cheap},
      {0, 2, tv::RenderQuality::Full},
      {-1, 2, tv::RenderQuality::Full},  // headless: no device to ask, the highest level
  };
  for (const auto& c : cases) {
    tv::test::LevelWorld w;
    if (c.lowPowerMode >= 0) PrefKeys::lowPowerMode.set(w.engine.prefs(), c.lowPowerMode);
    ASSERT_TRUE(w.open("CombineTest"));
    w.frames(2);
    ASSERT_TRUE(w.findHub());
    EXPECT_EQ(w.engine.service<tv::Application>()->qualityLevel(), c.level) << c.lowPowerMode;
    EXPECT_EQ(tv::RenderService::of(w.engine)->quality, c.quality) << c.lowPowerMode;
  }
}

struct Drawn {
  tv::Texture shot;
  tv::RenderQuality defaultQuality = tv::RenderQuality::Full;
  int defaultLevel = -1;
  std::string device;
  bool ok = false;
};

Drawn drawFirstLevel(tv::RenderQuality q) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::EngineOptions o;
  o.headless = false;
  tv::test::LevelWorld w(o);
  Drawn d;
  tv::RenderService* render = tv::RenderService::of(w.engine);
  if (!render || !render->drawing() || !w.open("Level_1")) return d;
  render->setScreenSize(1280, 720);
  d.defaultQuality = render->quality;
  d.device = render->graphicsDeviceName();
  d.defaultLevel = w.engine.service<tv::Application>()->qualityLevel();
  render->quality = q;
  w.frames(45);
  d.ok = render->readPixels(d.shot);
  return d;
}

TEST(RenderQuality, FirstLevelCheapReadsLikeFull) {
  Drawn full = drawFirstLevel(tv::RenderQuality::Full);
  if (!full.ok) GTEST_SKIP() << "no OpenGL 3.3 context here";
  Drawn cheap = drawFirstLevel(tv::RenderQuality::Cheap);
  ASSERT_TRUE(cheap.ok);
  ASSERT_EQ(full.shot.width(), cheap.shot.width());
  ASSERT_EQ(full.shot.height(), cheap.shot.height());
  EXPECT_TRUE(full.shot.savePng(tv::test::outPath("level1_full.png")));
  EXPECT_TRUE(cheap.shot.savePng(tv::test::outPath("level1_cheap.png")));
  const int w = full.shot.width(), h = full.shot.height();
  tv::Texture both(2 * w, h);
  double diff = 0, lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const tv::Color a = full.shot.getPixel(x, y), b = cheap.shot.getPixel(x, y);
      both.setPixel(x, y, a);
      both.setPixel(w + x, y, b);
      diff += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
      lit += b.r + b.g + b.b;
    }
  EXPECT_TRUE(both.savePng(tv::test::outPath("level1_full_vs_cheap.png")));
  const double n = 3.0 * w * h;
  EXPECT_GT(lit / n, 0.03) << "the cheap picture is not black";
  EXPECT_LT(diff / n, 0.05) << "the cheap picture is the full one, a little softer";
  // A software rasterizer is a machine without a GPU: it gets the cheap path and the lowest level.
  const bool software = tv::RenderService::isSoftwareDevice(full.device);
  EXPECT_EQ(full.defaultQuality == tv::RenderQuality::Cheap, software) << full.device;
  EXPECT_EQ(full.defaultLevel == 0, software) << full.device;
}

// How a change of the scene shows in the picture: the pixels it changed by more than a little,
// and their mean brightness before and after.
struct Change {
  int pixels = 0;
  double before = 0, after = 0;
};

float brightness(const tv::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

Change changeBetween(const tv::Texture& a, const tv::Texture& b, const std::string& png) {
  Change ch;
  tv::Texture marked(a.width(), a.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const float ba = brightness(a.getPixel(x, y)), bb = brightness(b.getPixel(x, y));
      const bool changed = std::fabs(ba - bb) > 0.03f;
      marked.setPixel(x, y, changed ? tv::Color(1, 0, 1, 1) : a.getPixel(x, y));
      if (!changed) continue;
      ++ch.pixels;
      ch.before += ba;
      ch.after += bb;
    }
  if (ch.pixels) {
    ch.before /= ch.pixels;
    ch.after /= ch.pixels;
  }
  EXPECT_TRUE(marked.savePng(tv::test::outPath(png)));
  return ch;
}

// The first chamber's pillar (the security terminal's body) throws a shadow on the floor, and the
// robot's lamp lights a pool around it, in either quality and over much the same pixels: the
// frame is drawn again without the pillar's shadow, then without the lamp, and the pixels that
// changed are where each one reads (saved marked in magenta).
TEST(RenderQuality, ThePillarsShadowAndTheRobotsLampPoolReadInBothQualities) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Change shadows[2], pools[2];
  for (int cheap = 0; cheap < 2; ++cheap) {
    const std::string name = cheap ? "cheap" : "full";
    SCOPED_TRACE(name);
    tv::EngineOptions o;
    o.headless = false;
    tv::test::LevelWorld w(o);
    tv::RenderService* render = tv::RenderService::of(w.engine);
    if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    ASSERT_TRUE(w.open("Level_1"));
    render->setScreenSize(1280, 720);
    render->quality = cheap ? tv::RenderQuality::Cheap : tv::RenderQuality::Full;
    w.frames(45);
    tv::GameObject* pillar = w.engine.find("Scene_Robots/SecurityTerminal_A/Body");
    enemySc* bot = w.engine.findObjectOfType<enemySc>();
    ASSERT_TRUE(pillar && pillar->getComponent<tv::MeshRenderer>());
    ASSERT_TRUE(bot && bot->light.get());
    // Drawn again with no step between: only what was switched changes.
    auto draw = [&] {
      render->render(w.engine);
      tv::Texture shot;
      EXPECT_TRUE(render->readPixels(shot));
      return shot;
    };
    const tv::Texture seen = draw();
    pillar->getComponent<tv::MeshRenderer>()->castShadows = false;
    const tv::Texture unshadowed = draw();
    pillar->getComponent<tv::MeshRenderer>()->castShadows = true;
    bot->light->setEnabled(false);
    const tv::Texture unlit = draw();

    const Change& shadow = shadows[cheap] = changeBetween(seen, unshadowed, "level1_pillar_shadow_" + name + ".png");
    EXPECT_GT(shadow.pixels, 250) << "the shadow covers a patch of floor";
    EXPECT_LT(shadow.before, shadow.after * 0.7) << "and darkens it clearly";
    const Change& pool = pools[cheap] = changeBetween(seen, unlit, "level1_lamp_pool_" + name + ".png");
    EXPECT_GT(pool.pixels, 8000) << "the lamp lights a pool of floor";
    EXPECT_GT(pool.before, pool.after + 0.06) << "clearly brighter than the floor around it";
  }
  EXPECT_NEAR(shadows[1].pixels, shadows[0].pixels, 0.3 * shadows[0].pixels) << "the cheap shadow is as large";
  EXPECT_NEAR(pools[1].pixels, pools[0].pixels, 0.2 * pools[0].pixels) << "the cheap pool is as large";
}

}  // namespace
