// What a player sees of a canvas: English, Thai and Arabic text, filled meters, a slider and a
// button, drawn offscreen (in software, and through the GL renderer when it can open a context)
// and saved as PNG.
#include <cstdlib>

#include "UiFixture.h"
#include "engine/render/RenderService.h"
#include "engine/text/TextServices.h"
#include "engine/ui/SoftwareRaster.h"
#include "support/Offscreen.h"
#include "support/Paths.h"

namespace {

using tv::Color;
using tv::Vec2;

const Color kBackground(0.08f, 0.1f, 0.14f, 1);
const Color kMeter(0.85f, 0, 0, 1);

struct TestCanvas {
  tv::Image* radial;
  tv::Image* bar;
  tv::Slider* slider;
  std::vector<tv::Text*> texts;
};

// 1280 x 720 reference, drawn at 960 x 540 (a scale of 0.75).
TestCanvas build(uitest::World& w) {
  TestCanvas tc;
  tv::GameObject* canvas = w.canvas("TestCanvas");
  auto* scaler = canvas->addComponent<tv::CanvasScaler>();
  scaler->uiScaleMode = tv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  tv::GameObject* bg = w.element(canvas, "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bg->addComponent<tv::Image>()->color = kBackground;

  auto label = [&](const std::string& name, const std::string& s, Vec2 pos, Vec2 size, const std::string& font,
                   int fontSize, Color c) {
    tv::Text* t = w.text(canvas, name, s, pos, size, font, fontSize);
    t->color = c;
    tc.texts.push_back(t);
    return t;
  };
  label("English", "<b>NEW RECORD</b> - Level 3  <color=#ffcc00>+ 1/2</color>", {-300, 300}, {600, 60}, "Arial.ttf", 40,
        Color::white());
  label("Thai", "สถิติใหม่ ระดับ 3", {-300, 220}, {600, 60}, "SpecialFonts/NotoSansThai-Regular", 40, Color(0.6f, 0.9f, 1));
  // As the localization hands it over: joined forms in drawing order.
  tv::Text* shaped = label("ArabicShaped", tv::text::shapeArabic("مرحبا بالعالم"), {-300, 140}, {600, 60}, "Arial", 40,
                           Color(1, 0.85f, 0.6f));
  shaped->alignment = tv::TextAnchor::UpperRight;
  // Logical Arabic straight into a text: reordered and joined by the layout itself.
  tv::Text* logical =
      label("ArabicLogical", "سجل جديد 2024", {-300, 60}, {600, 60}, "Arial", 40, Color(1, 0.85f, 0.6f));
  logical->alignment = tv::TextAnchor::UpperRight;
  tv::Text* para = label("Wrapped",
                         "<i>Swipe to move.</i> Collect every goal before the red blocks catch you; the edges wrap "
                         "around, so use them for speed.",
                         {-300, -60}, {560, 120}, "Arial", 26, Color(0.85f, 0.85f, 0.85f));
  (void)para;

  // The rewind button's meter: a radial fill from the bottom, and a bar filled a quarter.
  tv::GameObject* ring = w.box(canvas, "RewindMeter", {350, 200}, {220, 220});
  tc.radial = ring->getComponent<tv::Image>();
  tc.radial->type = tv::Image::Type::Filled;
  tc.radial->fillMethod = tv::Image::FillMethod::Radial360;
  tc.radial->fillOrigin = tv::Image::Origin360Bottom;
  tc.radial->fillAmount = 0.7f;
  tc.radial->color = kMeter;
  tv::GameObject* barBack = w.box(canvas, "BarBack", {350, -20}, {400, 40});
  barBack->getComponent<tv::Image>()->color = Color(0.25f, 0.25f, 0.3f);
  tv::GameObject* bar = w.element(barBack, "Bar", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  tc.bar = bar->addComponent<tv::Image>();
  tc.bar->type = tv::Image::Type::Filled;
  tc.bar->fillMethod = tv::Image::FillMethod::Horizontal;
  tc.bar->fillAmount = 0.25f;
  tc.bar->color = Color(0.2f, 0.8f, 0.3f);

  // A slider at 0.6.
  tv::GameObject* sl = w.box(canvas, "RecallSlider", {350, -150}, {400, 24});
  sl->getComponent<tv::Image>()->color = Color(0.3f, 0.3f, 0.35f);
  tc.slider = sl->addComponent<tv::Slider>();
  tv::GameObject* fill = w.element(sl, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->addComponent<tv::Image>()->color = Color(0.3f, 0.6f, 1);
  tv::GameObject* area = w.element(sl, "HandleArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  tv::GameObject* handle = w.element(area, "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {24, 16});
  handle->addComponent<tv::Image>();
  tc.slider->fillRect = fill->getComponent<tv::RectTransform>();
  tc.slider->handleRect = handle->getComponent<tv::RectTransform>();
  tc.slider->setValue(0.6f);

  // A button with its label.
  tv::Button* play = w.button(canvas, "PlayButton", {350, -260}, {200, 70}, nullptr);
  play->getComponent<tv::Image>()->color = Color(0.9f, 0.9f, 0.9f);
  tv::Text* playLabel = w.text(play->gameObject(), "Text", "PLAY", {0, 0}, {200, 70}, "Arial", 36);
  playLabel->alignment = tv::TextAnchor::MiddleCenter;
  playLabel->fontStyle = tv::FontStyle::Bold;
  return tc;
}

// How many pixels in a screen rectangle differ clearly from the background.
int inked(const tv::Texture& shot, tv::Rect r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      Color c = shot.getPixel(x, y);
      if (std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) + std::abs(c.b - kBackground.b) > 0.3f) ++n;
    }
  return n;
}

// Checks that hold for any drawer of the canvas.
void checkShot(const tv::Texture& shot, TestCanvas& tc, const std::string& who) {
  for (tv::Text* t : tc.texts) {
    tv::Rect r = t->rectTransform()->screenRect();
    EXPECT_GT(inked(shot, r), 150) << who << ": no ink in " << t->gameObject()->name;
  }
  // The radial meter at 0.7 from the bottom, clockwise: the left and the top are red; the
  // right below 18 degrees (the last 30 % of the turn) is not.
  tv::Rect ring = tc.radial->rectTransform()->screenRect();
  Vec2 c = ring.center();
  float q = ring.width * 0.3f;
  auto red = [&](Vec2 p) {
    Color k = shot.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return k.r > 0.7f && k.g < 0.2f;
  };
  EXPECT_TRUE(red(c + Vec2(-q, -q * 0.2f))) << who;
  EXPECT_TRUE(red(c + Vec2(0, q))) << who;
  EXPECT_TRUE(red(c + Vec2(q * 0.5f, q))) << who;
  EXPECT_FALSE(red(c + Vec2(q, q * 0.1f))) << who;
  EXPECT_FALSE(red(c + Vec2(q * 0.7f, -q * 0.7f))) << who;
  // The bar filled a quarter.
  tv::Rect bar = tc.bar->rectTransform()->screenRect();
  auto green = [&](float f) {
    Color k = shot.getPixel(static_cast<int>(bar.x + bar.width * f), static_cast<int>(bar.center().y));
    return k.g > 0.6f && k.r < 0.4f;
  };
  EXPECT_TRUE(green(0.2f)) << who;
  EXPECT_FALSE(green(0.3f)) << who;
  // The slider's fill reaches 60 %.
  tv::Rect fill = tc.slider->fillRect->screenRect();
  tv::Rect track = tc.slider->getComponent<tv::RectTransform>()->screenRect();
  EXPECT_NEAR(fill.width, track.width * 0.6f, 0.5f) << who;
}

TEST(UiScreenshot, SoftwareDrawnCanvasShowsEveryScriptAndWidget) {
  uitest::World w;
  w.ui->setScreenSize(960, 540);
  TestCanvas tc = build(w);
  w.frames(2);
  tv::Texture shot(960, 540, Color::black());
  tv::rasterizeOverlay(w.ui->collect(), shot);
  EXPECT_TRUE(shot.savePng(tv::test::outPath("ui_canvas_soft.png")));
  checkShot(shot, tc, "software");
  EXPECT_FALSE(w.engine->log().contains("not found"));
}

TEST(UiScreenshot, GlRendererDrawsTheSameCanvas) {
  tv::EngineOptions o;
  o.headless = false;
  uitest::World w(o);
  w.ui->setScreenSize(960, 540);
  auto render = std::make_unique<tv::RenderService>(960, 540);
  auto backend = tv::test::hiddenGlBackend(*w.engine, 960, 540);
  if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context here";
  render->setBackend(std::move(backend));
  tv::RenderService* rs = w.engine->addService(std::move(render));
  TestCanvas tc = build(w);
  w.frames(3);
  tv::Texture shot;
  ASSERT_TRUE(rs->readPixels(shot));
  ASSERT_EQ(shot.width(), 960);
  EXPECT_TRUE(shot.savePng(tv::test::outPath("ui_canvas_gl.png")));
  checkShot(shot, tc, "gl");
}

}  // namespace
