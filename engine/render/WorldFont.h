#pragma once
// A font baked into a texture once (Latin-1 glyphs), for world text. Screen text belongs to
// the UI's own shaping; this is the small, dependable one the renderer needs.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tv {

class Resources;
enum class TextAlignment;

struct GlyphQuad {
  Vec2 p0, p1;    // bottom-left and top-right, in font pixels, y up
  Vec2 uv0, uv1;  // matching texture coordinates
};

class WorldFont {
 public:
  // The game's sans-serif, found through fontconfig; null (and a log line) when no font file
  // can be read.
  static std::shared_ptr<WorldFont> defaultFont(Resources& res);
  static std::shared_ptr<WorldFont> fromFile(const std::string& path, float pixelHeight = 48);

  float pixelHeight() const { return pixelHeight_; }
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }

  // Lays out UTF-8 text, lines split at '\n', the first line's top at y = 0 and lines going
  // down. Returns the block's width and height in font pixels.
  Vec2 layout(const std::string& text, float lineSpacing, TextAlignment align, std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen, y down
    float s0, t0, s1, t1;
    float advance;
  };
  std::vector<Glyph> glyphs_;  // code points 32..255
  std::shared_ptr<Texture> atlas_;
  float pixelHeight_ = 48, lineHeight_ = 48, ascent_ = 40;
};

}  // namespace tv
