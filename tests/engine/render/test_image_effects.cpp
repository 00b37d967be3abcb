// Image effects on a camera: each one, with its parameters as the game sets them, runs as a
// pass over the fixture frame without breaking it, and the ones with a clear meaning show it.
#include <functional>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"

namespace {

float difference(const tv::Texture& a, const tv::Texture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
  return static_cast<float>(sum / (a.pixels().size() * 255.0));
}

float spread(const tv::Texture& t) {
  // How much the picture varies: zero for a blank or uniform frame.
  double mean = 0, var = 0;
  size_t n = t.pixels().size();
  for (size_t i = 0; i < n; ++i) mean += t.pixels()[i];
  mean /= n;
  for (size_t i = 0; i < n; ++i) var += (t.pixels()[i] - mean) * (t.pixels()[i] - mean);
  return static_cast<float>(std::sqrt(var / n) / 255.0);
}

TEST(ImageEffects, EveryPassKeepsTheFrameAndTheClearOnesShow) {
  auto w = rendertest::makeWorld(true, 240, 180);
  REQUIRE_GL(w);
  ASSERT_TRUE(w.load("lit_frame"));
  tv::GameObject* camObj = w.engine->find("Main Camera");
  tv::Camera* cam = camObj->getComponent<tv::Camera>();
  w.frames(2);
  tv::Texture plain;
  ASSERT_TRUE(w.render->readPixels(plain));

  struct Case {
    const char* name;
    std::function<tv::ImageEffect*(tv::GameObject*)> add;
    bool changes;  // the picture must differ from the plain one
  };
  const Case cases[] = {
      {"glitch at rest", [](tv::GameObject* g) { return g->addComponent<tv::GlitchPass>(); }, false},
      {"glitch bursting",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::GlitchPass>();
         e->intensity = 3;
         e->filterRadius = 2.5f;
         e->flipUp = 0.2f;
         e->flipDown = 0.85f;
         e->displace = 0.4f;
         e->scale = 0.7f;
         return e;
       },
       true},
      {"glitch driven far past its bands (boss-arena strength)",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::GlitchPass>();
         e->intensity = 8;
         e->flipUp = 1.4f;
         e->flipDown = -0.3f;
         e->displace = 2.5f;
         e->scale = -2;
         return e;
       },
       true},
      {"grayscale", [](tv::GameObject* g) { return g->addComponent<tv::GrayscaleEffect>(); }, true},
      {"bloom",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::BloomEffect>();
         e->threshold = 0.05f;  // the glow starts at 0.61: this fixture frame is dim
         e->intensity = 1.5f;
         e->lensFlareIntensity = 0.4f;
         e->flareStretchWidth = 15.5f;
         return e;
       },
       true},
      {"cinematic bloom",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::CinematicBloomEffect>();
         e->threshold = 0.2f;
         e->intensity = 1;
         return e;
       },
       true},
      {"vignette",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::VignetteEffect>();
         e->intensity = 2;
         e->chromaticAberration = 5;
         e->blur = 0.5f;
         return e;
       },
       true},
      {"lens aberration",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::LensAberrationEffect>();
         e->chromaticAmount = -50;
         return e;
       },
       true},
      {"noise and scratches", [](tv::GameObject* g) { return g->addComponent<tv::NoiseAndScratchesEffect>(); }, true},
      {"blur",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::BlurEffect>();
         e->iterations = 5;
         e->blurSpread = 0.5f;
         return e;
       },
       true},
      {"blur off",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::BlurEffect>();
         e->iterations = 0;
         e->blurSpread = 0;
         return e;
       },
       false},
      {"fisheye",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::FisheyeEffect>();
         e->strengthX = e->strengthY = 0.3f;
         return e;
       },
       true},
      {"motion blur", [](tv::GameObject* g) { return g->addComponent<tv::MotionBlurEffect>(); }, false},
      {"colour curves",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::ColorCurvesEffect>();
         e->saturation = 0.2f;
         e->redChannel = {{0, 0.2f}, {1, 1}};
         return e;
       },
       true},
      {"ascii", [](tv::GameObject* g) { return g->addComponent<tv::AsciiEffect>(); }, true},
      {"edges",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::EdgeDetectionEffect>();
         e->edgesOnly = 1;
         return e;
       },
       true},
      {"brightness material",
       [](tv::GameObject* g) {
         auto* e = g->addComponent<tv::MaterialEffect>();
         e->material = std::make_shared<tv::Material>("ImageEffects/BrightnessContrast");
         e->material->setFloat("_Brightness", 1.5f);
         e->material->setFloat("_Contrast", 1.2f);
         return e;
       },
       true},
      {"material without one", [](tv::GameObject* g) { return g->addComponent<tv::MaterialEffect>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::ImageEffect* e = c.add(camObj);
    ASSERT_EQ(cam->effects().size(), 1u);
    w.frames(2);
    tv::Texture shot;
    ASSERT_TRUE(w.render->readPixels(shot));
    EXPECT_GT(spread(shot), 0.02f);  // still a picture, not a blank
    float d = difference(shot, plain);
    if (c.changes)
      EXPECT_GT(d, 0.0008f);
    else
      EXPECT_LT(d, 0.0004f);
    if (std::string(c.name) == "grayscale") {
      tv::Color p = shot.getPixel(60, 90);
      EXPECT_NEAR(p.r, p.g, 0.02f);
      EXPECT_NEAR(p.g, p.b, 0.02f);
    }
    if (std::string(c.name) == "bloom") shot.savePng(tv::test::outPath("render_bloom.png"));
    if (std::string(c.name) == "ascii") shot.savePng(tv::test::outPath("render_ascii.png"));
    w.engine->destroyImmediate(e);
  }
  // Effects switched off are skipped; none of the passes raised a GL error.
  auto* off = camObj->addComponent<tv::GrayscaleEffect>();
  off->setEnabled(false);
  EXPECT_TRUE(cam->effects().empty());
  EXPECT_FALSE(w.engine->log().contains("GL error"));
  EXPECT_FALSE(w.engine->log().contains("cannot be used"));
}

// The cheap quality draws the picture at half size and lets the camera's last effect scale it up
// into the screen (a vignette or lens pass, which reads the picture three times, is scaled up by a
// copy after it); a lone glow followed by a vignette or lens pass is added by that pass. Every
// chain must still reach the screen, and the glow must survive being handed on.
TEST(ImageEffects, CheapChainsReachTheScreenAndKeepTheirGlow) {
  auto w = rendertest::makeWorld(true, 240, 180);
  REQUIRE_GL(w);
  ASSERT_TRUE(w.load("lit_frame"));
  w.render->quality = tv::RenderQuality::Cheap;
  tv::GameObject* camObj = w.engine->find("Main Camera");
  tv::Camera* cam = camObj->getComponent<tv::Camera>();
  auto shoot = [&](tv::Texture& out) {
    w.frames(2);
    return w.render->readPixels(out);
  };
  tv::Texture plain;
  ASSERT_TRUE(shoot(plain));
  ASSERT_GT(spread(plain), 0.02f);
  auto addBloom = [](tv::GameObject* g) {
    auto* e = g->addComponent<tv::BloomEffect>();
    e->threshold = 0;  // the whole frame glows: the fast bloom starts at the threshold's sixth root
    e->intensity = 1.5f;
    return e;
  };
  // A vignette and a lens pass that leave the picture as it is, but for what they add.
  auto addVignette = [](tv::GameObject* g) {
    auto* e = g->addComponent<tv::VignetteEffect>();
    e->intensity = 0;
    e->chromaticAberration = 0;
    return e;
  };
  auto addLens = [](tv::GameObject* g) {
    auto* e = g->addComponent<tv::LensAberrationEffect>();
    e->chromaticAmount = 0;
    e->distortion = 1e-6f;
    return e;
  };
  tv::ImageEffect* bloom = addBloom(camObj);
  tv::Texture glowing;
  ASSERT_TRUE(shoot(glowing));
  EXPECT_GT(difference(glowing, plain), 0.002f) << "the glow shows";
  w.engine->destroyImmediate(bloom);

  struct Case {
    const char* name;
    std::function<void(tv::GameObject*)> add;
    bool glows;  // like the bloom alone, else like the plain picture
  };
  const Case cases[] = {
      {"a vignette alone", [&](tv::GameObject* g) { addVignette(g); }, false},
      {"bloom, then a vignette that adds the glow",
       [&](tv::GameObject* g) {
         addBloom(g);
         addVignette(g);
       },
       true},
      {"bloom, then a lens pass that adds the glow",
       [&](tv::GameObject* g) {
         addBloom(g);
         addLens(g);
       },
       true},
      {"bloom, then a lens pass that changes nothing",
       [&](tv::GameObject* g) {
         addBloom(g);
         g->addComponent<tv::LensAberrationEffect>()->chromaticAmount = 0;
       },
       true},
      {"a vignette, then a glitch at rest that cannot scale up",
       [&](tv::GameObject* g) {
         addVignette(g);
         g->addComponent<tv::GlitchPass>();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.add(camObj);
    tv::Texture shot;
    ASSERT_TRUE(shoot(shot));
    EXPECT_LT(difference(shot, c.glows ? glowing : plain), 0.002f);
    for (tv::ImageEffect* e : cam->effects()) w.engine->destroyImmediate(e);
    ASSERT_TRUE(cam->effects().empty());
  }
  EXPECT_FALSE(w.engine->log().contains("GL error"));
}

}  // namespace
