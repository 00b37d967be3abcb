#pragma once
// Inside the font library: faces (FreeType for pixels, HarfBuzz for shaping) and the atlas.
// Only the text folder and the UI widgets that draw glyphs include this.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <unicode/ubrk.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"

namespace tv {

struct FontFace {
  std::string path;
  int index = 0;
  int id = 0;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;  // scaled to font units
  float upem = 1000;
  float ascender = 800, descender = -200, height = 1200;  // font units
  bool bold = false, italic = false;                      // what the file itself is
  uint32_t glyphIndex(char32_t c) const { return ft ? FT_Get_Char_Index(ft, c) : 0; }
};

struct GlyphKey {
  int face;
  uint32_t glyph;
  uint16_t pixels;
  uint8_t synth;  // bit 0: emboldened, bit 1: slanted
  bool operator==(const GlyphKey& o) const = default;
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return (static_cast<size_t>(k.face) * 1000003u) ^ (static_cast<size_t>(k.glyph) * 9176u) ^
           (static_cast<size_t>(k.pixels) << 20) ^ k.synth;
  }
};

// Where a glyph's pixels sit in the atlas; left/top place the bitmap from the pen position.
struct AtlasGlyph {
  int x = 0, y = 0, w = 0, h = 0;
  float left = 0, top = 0;
};

struct FontLibrary::Impl {
  Log* log = nullptr;
  FT_Library ft = nullptr;
  FcConfig* fc = nullptr;
  bool fcTried = false;
  std::string assetDir;
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::map<std::string, std::unique_ptr<FontFace>> faces;  // by "path#index"
  std::vector<FontFace*> faceById;
  std::shared_ptr<Font> defaultFont;
  std::vector<std::shared_ptr<Font>> fallbacks;
  bool fallbacksResolved = false;

  GlyphAtlas atlas;
  int shelfX = 0, shelfY = 0, shelfH = 0;
  uint64_t atlasGeneration = 0;
  std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs;

  // Kept for reuse by every layout.
  hb_buffer_t* buffer = nullptr;
  UBreakIterator* lineBreaker = nullptr;
  bool lineBreakerTried = false;

  FcConfig* config();
  FontFace* loadFace(const std::string& path, int index);
  // A family's file for a style through fontconfig; "" when fontconfig has nothing.
  std::string matchFile(const std::string& family, bool bold, bool italic, std::string* gotFamily = nullptr,
                        int* gotIndex = nullptr);
  std::shared_ptr<Font> resolve(const std::string& name, FontLibrary& lib);
  const AtlasGlyph* glyph(FontFace* face, uint32_t gid, int pixels, bool synthBold, bool synthItalic);
  bool place(int w, int h, int& x, int& y);
};

}  // namespace tv
