#pragma once
// Laying out a text in a box: rich-text tags, font fallback, right-to-left runs, shaping,
// line wrapping and alignment. Pure data, no drawing, so it runs headless.
//
// Right-to-left: logical Arabic or Hebrew is reordered and shaped here. Lines made of Arabic
// presentation forms (what text::shapeArabic returns) are already in visual order and are drawn
// as they stand; when such a line wraps, its right-most words go on the first line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"

namespace tv {

struct FontFace;

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
  float fontSize = 14;
  FontStyle style = FontStyle::Normal;
  float lineSpacing = 1;
  bool richText = true;  // <b>, <i>, <color=...>, <size=...>
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  Vec2 extents{0, 0};  // the box; a zero side is unbounded
  Color color = Color::white();
  bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  Vec2 pen{0};  // baseline origin in box space (bottom-left of the box is 0, 0)
  float size = 14;
  bool synthBold = false, synthItalic = false;
  Color color;
  int charIndex = 0;  // into TextLayout::plain
};

struct TextLine {
  int start = 0, end = 0;  // into plain
  float baseline = 0;
  float left = 0, right = 0;
};

struct TextLayout {
  std::u32string plain;  // the text without its tags
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  Vec2 size{0};  // widest line and the height of all lines
  bool empty() const { return glyphs.empty(); }
};

TextLayout layoutText(Font& font, const std::string& utf8, const TextSettings& settings);

namespace text {
// Width (widest line) and height of a text on one unbounded line per paragraph.
Vec2 measure(const std::string& utf8, Font& font, float size, FontStyle style = FontStyle::Normal);
}  // namespace text

}  // namespace tv
