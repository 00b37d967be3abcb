// What the UI costs a frame: a busy menu laid out and drawn, the grid mini-game's board, a
// tap's raycast, and laying out a wrapped Thai paragraph.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"

namespace {

// parent must not be null: its transform is what the new object hangs under. The buttons, labels,
// dots and blocks below are all made here, so each carries a RectTransform.
tv::GameObject* element(tv::Engine& e, tv::GameObject* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size) {
  tv::GameObject* go = e.createObject(name, &parent->transform());
  auto* rt = go->addComponent<tv::RectTransform>();
  rt->setAnchoredPosition(pos);
  rt->sizeDelta = size;
  return go;
}

// The scaler works in 1280 x 720 units while the benchmarks install the UI at 1920 x 1080, so one
// unit comes to 1.5 pixels on both axes and positions below are in units, not pixels.
tv::GameObject* canvas(tv::Engine& e) {
  tv::GameObject* go = e.createObject("Canvas");
  go->addComponent<tv::RectTransform>();
  go->addComponent<tv::Canvas>();
  auto* s = go->addComponent<tv::CanvasScaler>();
  s->uiScaleMode = tv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s->referenceResolution = {1280, 720};
  return go;
}

// A level-selection page: rows of labelled buttons.
void buildMenu(tv::Engine& e, int buttons) {
  tv::GameObject* c = canvas(e);
  for (int i = 0; i < buttons; ++i) {
    // Ten buttons a row, with the integer division picking the row: i = 37 is column 7, row 3, at
    // (300, -90).
    tv::Vec2 pos(static_cast<float>(i % 10) * 120 - 540, static_cast<float>(i / 10) * 70 - 300);
    tv::GameObject* b = element(e, c, "Level" + std::to_string(i + 1), pos, {100, 50});
    b->addComponent<tv::Image>();
    b->addComponent<tv::Button>();
    // The label takes the button's own size, so centring its text in its box centres it on the
    // button.
    tv::GameObject* label = element(e, b, "Text", {0, 0}, {100, 50});
    auto* t = label->addComponent<tv::Text>();
    t->text = "LEVEL " + std::to_string(i + 1);
    t->fontSize = 18;
    t->alignment = tv::TextAnchor::MiddleCenter;
  }
}

// One frame and one collect run before the loop, to keep the first pass over a fresh menu out of
// the timing. Each iteration then pays for both, and the quad count reported is the last
// iteration's.
void BM_MenuFrameAndQuads(benchmark::State& state) {
  tv::Engine e;
  auto* ui = tv::UiService::install(e, 1920, 1080);
  buildMenu(e, static_cast<int>(state.range(0)));
  e.frame(1.0f / 60.0f);
  ui->collect();
  size_t quads = 0;
  for (auto _ : state) {
    e.frame(1.0f / 60.0f);
    quads = ui->collect().size();
  }
  state.counters["quads"] = static_cast<double>(quads);
}
// 40 buttons make 4 rows and 200 make 20, which shows how the cost grows with the menu.
BENCHMARK(BM_MenuFrameAndQuads)->Arg(40)->Arg(200)->ArgName("buttons")->Unit(benchmark::kMicrosecond);

// The menu is built and given its one frame beforehand, so the loop times the raycast alone, at
// the middle of the 1920 x 1080 screen.
void BM_TapRaycast(benchmark::State& state) {
  tv::Engine e;
  auto* ui = tv::UiService::install(e, 1920, 1080);
  buildMenu(e, 200);
  e.frame(1.0f / 60.0f);
  for (auto _ : state) benchmark::DoNotOptimize(ui->raycastAll({960, 540}));
}
BENCHMARK(BM_TapRaycast)->Unit(benchmark::kMicrosecond);

// The largest board of the grid mini-game: 16 x 16 dots and seven 7 x 7 enemy groups.
void BM_GridBoardFrame(benchmark::State& state) {
  tv::Engine e;
  auto* ui = tv::UiService::install(e, 1920, 1080);
  tv::GameObject* c = canvas(e);
  tv::GameObject* board = element(e, c, "Board", {0, -35}, {250, 250});
  const int n = 16;
  const float gap = 16;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      tv::GameObject* cell =
          element(e, board, "cell", {gap * x - 125 + gap / 2, gap * y - 125 + gap / 2}, {gap / 2, gap / 2});
      cell->addComponent<tv::Image>()->color = tv::Color(1, 1, 1, 0.6f);
    }
  // The blocks are laid sixteen a row, not in 7 x 7 squares: 343 of them fill 21 rows and 7 places
  // of the next. It is their number that loads the frame.
  for (int g = 0; g < 7 * 49; ++g) {
    tv::GameObject* block =
        element(e, board, "enemy", {static_cast<float>(g % 16) * gap, static_cast<float>(g / 16) * gap},
                {gap * 0.95f, gap * 0.95f});
    block->addComponent<tv::Image>()->color = tv::Color::red();
  }
  e.frame(1.0f / 60.0f);
  for (auto _ : state) {
    e.frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(ui->collect());
  }
}
BENCHMARK(BM_GridBoardFrame)->Unit(benchmark::kMicrosecond);

// The font is fetched and the text built ahead of the loop, so only the layout is timed. Thai sets
// no spaces between words: this paragraph has just three, with lines to be wrapped at 500.
void BM_LayoutThaiParagraph(benchmark::State& state) {
  tv::Engine e;
  tv::FontLibrary fonts(&e.log());
  auto font = fonts.get("SpecialFonts/NotoSansThai-Regular");
  tv::TextSettings s;
  s.fontSize = 26;
  s.horizontalOverflow = tv::HorizontalWrapMode::Wrap;
  s.extents = {500, 0};
  const std::string text =
      "ภาษาไทยเป็นภาษาที่สวยงามมากและอ่านง่าย เก็บเป้าหมายทุกอันก่อนที่บล็อกสีแดงจะจับคุณได้ "
      "ขอบของกระดานจะวนกลับ ใช้มันเพื่อความเร็ว";
  for (auto _ : state) benchmark::DoNotOptimize(tv::layoutText(*font, text, s));
}
BENCHMARK(BM_LayoutThaiParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
