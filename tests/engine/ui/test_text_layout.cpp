// Fonts by name, shaping, right-to-left lines, wrapping and rich text.
#include <algorithm>

#include "UiFixture.h"
#include "engine/text/FontInternal.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextServices.h"

namespace {

using tv::Vec2;

struct Fonts {
  tv::Engine engine;
  tv::FontLibrary lib{&engine.log()};
};

std::string familyOf(const tv::FontFace* f) { return f && f->ft && f->ft->family_name ? f->ft->family_name : ""; }

TEST(Fonts, NamesResolveThroughFontconfig) {
  Fonts f;
  struct Case {
    const char* name;
    const char* family;
  };
  const Case cases[] = {
      {"Arial.ttf", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"SpecialFonts/NotoSansThai-Regular", "Noto Sans Thai"},
      {"DejaVu Sans", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    auto font = f.lib.get(c.name);
    ASSERT_TRUE(font) << c.name;
    EXPECT_TRUE(font->found()) << c.name;
    EXPECT_EQ(font->family(), c.family) << c.name;
    EXPECT_EQ(familyOf(font->face(tv::FontStyle::Normal)), c.family) << c.name;
  }
  EXPECT_EQ(f.lib.get("Arial").get(), f.lib.get("Arial").get());  // one resource per name

  // Styles come from the family's own files when it has them.
  auto arial = f.lib.get("Arial");
  EXPECT_TRUE(arial->face(tv::FontStyle::Bold)->bold);
  EXPECT_TRUE(arial->face(tv::FontStyle::BoldAndItalic)->italic);

  // A font nobody installed: a log line and the default in its place, never a crash.
  auto missing = f.lib.get("Fonts/NoSuchFont-Regular.ttf");
  EXPECT_FALSE(missing->found());
  EXPECT_EQ(missing->family(), "Liberation Sans");
  EXPECT_TRUE(f.engine.log().contains("font \"Fonts/NoSuchFont-Regular.ttf\" not found"));
  EXPECT_GT(tv::text::measure("still drawn", *missing, 20).x, 0);
}

TEST(Fonts, ThaiAndEnglishMeasureWithTheirFonts) {
  Fonts f;
  auto arial = f.lib.get("Arial.ttf");
  auto thai = f.lib.get("SpecialFonts/NotoSansThai-Regular");
  Vec2 en = tv::text::measure("new record", *arial, 24);
  Vec2 th = tv::text::measure("สถิติใหม่", *thai, 24);
  EXPECT_GT(en.x, 24 * 4);
  EXPECT_GT(th.x, 24 * 2);
  EXPECT_GT(en.y, 24);
  // Twice the size, twice the width.
  EXPECT_NEAR(tv::text::measure("new record", *arial, 48).x, en.x * 2, 0.01f);
  // Bold is wider; an empty text has no width.
  EXPECT_GT(tv::text::measure("new record", *arial, 24, tv::FontStyle::Bold).x, en.x);
  EXPECT_FLOAT_EQ(tv::text::measure("", *arial, 24).x, 0);

  // Thai in a Latin font comes from the fallback chain, not as empty boxes.
  tv::TextSettings s;
  s.fontSize = 24;
  tv::TextLayout lay = tv::layoutText(*arial, "Level สถิติ", s);
  ASSERT_FALSE(lay.glyphs.empty());
  for (const auto& g : lay.glyphs) {
    EXPECT_NE(g.glyph, 0u) << "glyph for character " << g.charIndex;
    bool isThai = lay.plain[static_cast<size_t>(g.charIndex)] >= 0x0E00;
    EXPECT_EQ(familyOf(g.face), isThai ? "Noto Sans Thai" : "Liberation Sans");
  }
}

// Left-to-right position order of the glyphs, by the character each came from.
std::vector<int> visualOrder(const tv::TextLayout& lay) {
  std::vector<const tv::LaidGlyph*> gs;
  for (const auto& g : lay.glyphs) gs.push_back(&g);
  std::stable_sort(gs.begin(), gs.end(), [](auto* a, auto* b) { return a->pen.x < b->pen.x; });
  std::vector<int> out;
  for (auto* g : gs) out.push_back(g->charIndex);
  return out;
}

TEST(TextLayout, RightToLeftLinesAreReorderedAndPreShapedLinesAreNot) {
  Fonts f;
  auto arial = f.lib.get("Arial");
  tv::TextSettings s;
  s.fontSize = 20;
  // Logical Arabic: the first letter is drawn right-most.
  tv::TextLayout logical = tv::layoutText(*arial, "بتث", s);
  ASSERT_EQ(logical.glyphs.size(), 3u);
  EXPECT_EQ(visualOrder(logical), (std::vector<int>{2, 1, 0}));
  // It was joined by the shaper: the glyphs differ from the isolated letters.
  tv::TextLayout isolated = tv::layoutText(*arial, "ب", s);
  EXPECT_NE(logical.glyphs.back().glyph, isolated.glyphs.front().glyph);

  // What shapeArabic returns is already in drawing order.
  tv::TextLayout shaped = tv::layoutText(*arial, tv::text::shapeArabic("بتث"), s);
  ASSERT_EQ(shaped.glyphs.size(), 3u);
  EXPECT_EQ(visualOrder(shaped), (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(shaped.size.x, logical.size.x, logical.size.x * 0.25f);

  // Latin words keep their order inside Arabic.
  tv::TextLayout mixed = tv::layoutText(*arial, "ب AB", s);
  EXPECT_EQ(visualOrder(mixed), (std::vector<int>{2, 3, 0}));
}

TEST(TextLayout, WrapsWithinTheBoxIncludingThaiWithoutSpaces) {
  Fonts f;
  tv::TextSettings s;
  s.fontSize = 20;
  s.horizontalOverflow = tv::HorizontalWrapMode::Wrap;
  s.extents = {150, 0};
  auto arial = f.lib.get("Arial");
  tv::TextLayout en = tv::layoutText(*arial, "the quick brown fox jumps over the lazy dog", s);
  EXPECT_GE(en.lines.size(), 3u);
  for (const auto& g : en.glyphs) EXPECT_LE(g.pen.x, 150.0f);
  EXPECT_LE(en.size.x, 150.0f + 0.01f);
  // Every line starts at a word.
  for (const auto& l : en.lines) EXPECT_NE(en.plain[static_cast<size_t>(l.start)], U' ');

  // Thai has no spaces between words; the break rules know its words.
  auto thai = f.lib.get("SpecialFonts/NotoSansThai-Regular");
  tv::TextLayout th = tv::layoutText(*thai, "ภาษาไทยเป็นภาษาที่สวยงามมากและอ่านง่าย", s);
  EXPECT_GE(th.lines.size(), 2u);
  EXPECT_LE(th.size.x, 150.0f + 0.01f);

  // A word longer than the line is cut between letters.
  s.extents = {60, 0};
  tv::TextLayout long1 = tv::layoutText(*arial, "WWWWWWWWWWWW", s);
  EXPECT_GE(long1.lines.size(), 3u);
  EXPECT_LE(long1.size.x, 60.0f + 0.01f);

  // Line feeds always break; overflow mode never wraps.
  s.horizontalOverflow = tv::HorizontalWrapMode::Overflow;
  tv::TextLayout two = tv::layoutText(*arial, "a long first line\nsecond", s);
  EXPECT_EQ(two.lines.size(), 2u);
  EXPECT_GT(two.size.x, 60.0f);
}

TEST(TextLayout, PreShapedArabicWrapsWithItsFirstWordsOnTheFirstLine) {
  Fonts f;
  auto arial = f.lib.get("Arial");
  tv::TextSettings s;
  s.fontSize = 20;
  s.horizontalOverflow = tv::HorizontalWrapMode::Wrap;
  // Five two-letter words; in drawing order the first word read is the last one stored.
  std::string shaped = tv::text::shapeArabic("بب تت ثث جج حح");
  std::u32string visual = tv::text::toUtf32(shaped);
  ASSERT_EQ(visual.size(), 14u);
  // Room for the three words read first (the right-most three), not for four.
  s.extents = {tv::text::measure(tv::text::toUtf8(visual.substr(6)), *arial, 20).x + 1, 0};
  tv::TextLayout lay = tv::layoutText(*arial, shaped, s);
  ASSERT_EQ(lay.lines.size(), 2u);
  EXPECT_EQ(lay.lines[0].start, 6);
  EXPECT_EQ(lay.lines[0].end, 14);
  EXPECT_EQ(lay.lines[1].start, 0);
  EXPECT_GT(lay.lines[0].baseline, lay.lines[1].baseline);
}

TEST(TextLayout, RichTextTagsStyleAndVanish) {
  Fonts f;
  auto arial = f.lib.get("Arial");
  tv::TextSettings s;
  s.fontSize = 20;
  s.color = tv::Color::white();
  tv::TextLayout lay = tv::layoutText(*arial, "<b>LOCAL</b>\nGLOBAL <color=#ff0000>x</color> <i>i</i> <u>kept</u>", s);
  EXPECT_EQ(tv::text::toUtf8(lay.plain), "LOCAL\nGLOBAL x i <u>kept</u>");
  ASSERT_EQ(lay.lines.size(), 2u);
  const auto& first = lay.glyphs.front();
  EXPECT_TRUE(first.face->bold);  // Liberation Sans Bold, not a synthesised one
  EXPECT_FALSE(first.synthBold);
  auto glyphFor = [&](char32_t c) {
    for (const auto& g : lay.glyphs)
      if (lay.plain[static_cast<size_t>(g.charIndex)] == c) return g;
    return tv::LaidGlyph{};
  };
  EXPECT_EQ(glyphFor(U'x').color, tv::Color::red());
  EXPECT_EQ(glyphFor(U'G').color, tv::Color::white());
  EXPECT_TRUE(glyphFor(U'i').face->italic);
  EXPECT_FALSE(glyphFor(U'G').face->bold);

  s.richText = false;
  EXPECT_EQ(tv::text::toUtf8(tv::layoutText(*arial, "<b>x</b>", s).plain), "<b>x</b>");
}

TEST(TextLayout, AlignmentAndTruncation) {
  Fonts f;
  auto arial = f.lib.get("Arial");
  tv::TextSettings s;
  s.fontSize = 20;
  s.extents = {300, 100};
  float width = tv::text::measure("HELLO", *arial, 20).x;
  struct Case {
    tv::TextAnchor anchor;
    float left;
  };
  for (Case c : {Case{tv::TextAnchor::UpperLeft, 0}, Case{tv::TextAnchor::MiddleCenter, (300 - width) / 2},
                 Case{tv::TextAnchor::LowerRight, 300 - width}}) {
    s.alignment = c.anchor;
    tv::TextLayout lay = tv::layoutText(*arial, "HELLO", s);
    ASSERT_EQ(lay.lines.size(), 1u);
    EXPECT_NEAR(lay.lines[0].left, c.left, 0.01f);
    float top = lay.lines[0].baseline + arial->ascender(20), bottom = lay.lines[0].baseline + arial->descender(20);
    if (c.anchor == tv::TextAnchor::UpperLeft) {
      EXPECT_NEAR(top, 100, 0.01f);
    } else if (c.anchor == tv::TextAnchor::MiddleCenter) {
      EXPECT_NEAR((top + bottom) / 2, 50, 0.01f);
    } else {
      EXPECT_NEAR(bottom, 0, 0.01f);
    }
  }
  s.alignment = tv::TextAnchor::UpperLeft;
  s.verticalOverflow = tv::VerticalWrapMode::Truncate;
  s.extents = {300, 50};
  EXPECT_EQ(tv::layoutText(*arial, "one\ntwo\nthree\nfour", s).lines.size(), 2u);
  s.extents = {300, 5};  // too small for any line: the first still shows
  EXPECT_EQ(tv::layoutText(*arial, "one\ntwo", s).lines.size(), 1u);
}

TEST(TextWidget, DrawsGlyphQuadsFromTheAtlasAndRelaysOutOnChange) {
  uitest::World w;
  tv::Text* t = w.text(w.canvas(), "Label", "HUSHTIME MODE: ON", {0, 0}, {400, 40});
  auto quads = w.ui->collect();
  ASSERT_EQ(quads.size(), 15u);  // letters and the colon, not spaces
  const tv::Texture* atlas = w.ui->fontAtlas().get();
  for (const auto& q : quads) {
    EXPECT_EQ(q.texture, atlas);
    EXPECT_GE(q.corners[0].x, 440.0f);
    EXPECT_LE(q.corners[2].x, 840.0f);
  }
  t->text = "OFF";
  EXPECT_EQ(w.ui->collect().size(), 3u);
  EXPECT_GT(t->preferredWidth(), 30.0f);
}

}  // namespace
