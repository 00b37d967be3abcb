// The renderer's two qualities: which one a machine gets, how the application's quality level
// picks one, and that the first level drawn the cheap way still shows what the full one shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/PrefKeys.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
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

}  // namespace
