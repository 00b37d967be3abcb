/*
 * Bakes a font's glyphs into one texture and lays out text as quads that point into it.
 * defaultFont() looks for a usable file and hands it to fromFile(), which packs the glyphs, stores
 * their boxes and metrics, and turns the coverage bitmap into the atlas. layout() then needs only
 * those stored values, since the font file's bytes are dropped after baking. Glyph boxes have y
 * down from the pen, while the quads it produces have y up.
 */
#include "engine/render/WorldFont.h"

#include <fontconfig/fontconfig.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// The last code point covered is 32 + 224 - 1 = 255; glyphs_ is indexed by code point minus
// kFirst.
constexpr int kFirst = 32, kCount = 224;  // Latin-1 without the control codes
constexpr int kAtlas = 1024;

std::string findFontFile(const char* family) {
  std::string out;
  if (!FcInit()) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  // Fontconfig returns the closest match, so a family that is not installed can still yield
  // another font's file.
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied into out before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// Decodes one code point; bad bytes come out as '?'.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  // At least one byte is consumed per call, so the caller's loop ends. A byte that breaks a
  // sequence is left in place and read as the start of the next one.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload: for C3 A9, C3 & 1F = 3, then (3 << 6) | 29 = E9, the
  // code point 233.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}
}  // namespace

std::shared_ptr<WorldFont> WorldFont::fromFile(const std::string& path, float pixelHeight) {
  auto bytes = Resources::readFile(path);
  if (!bytes || bytes->empty()) return nullptr;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) return nullptr;

  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas, 0);
  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 1, nullptr)) return nullptr;
  // Must be set before packing. Glyphs are rasterised at twice the resolution each way, but their
  // quads still come back in ordinary pixels.
  stbtt_PackSetOversampling(&pc, 2, 2);
  int ok = stbtt_PackFontRange(&pc, data, 0, pixelHeight, kFirst, kCount, packed.data());
  stbtt_PackEnd(&pc);
  // Zero means that some glyph did not fit in the atlas, and the whole font is then refused.
  if (!ok) return nullptr;

  auto f = std::make_shared<WorldFont>();
  f->pixelHeight_ = pixelHeight;
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  f->ascent_ = static_cast<float>(asc) * scale;
  // The descent is negative below the baseline, so subtracting it adds its depth.
  f->lineHeight_ = static_cast<float>(asc - desc + gap) * scale;
  f->glyphs_.resize(kCount);
  for (int i = 0; i < kCount; ++i) {
    stbtt_aligned_quad q;
    float x = 0, y = 0;
    // The pen restarts at 0 for each glyph, so the boxes are offsets from the pen; the final 0
    // turns off snapping to whole pixels.
    stbtt_GetPackedQuad(packed.data(), kAtlas, kAtlas, i, &x, &y, &q, 0);
    // Texture rows run bottom-up here, so the atlas's t flips.
    f->glyphs_[static_cast<size_t>(i)] = {
        q.x0, q.y0, q.x1, q.y1, q.s0, 1 - q.t0, q.s1, 1 - q.t1, packed[static_cast<size_t>(i)].xadvance};
  }
  auto tex = std::make_shared<Texture>(kAtlas, kAtlas);
  auto& px = tex->pixels();
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      // Flip rows: the bitmap's first row is the top.
      size_t src = static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x);
      size_t dst = (static_cast<size_t>(kAtlas - 1 - y) * kAtlas + static_cast<size_t>(x)) * 4;
      // White everywhere with the coverage in alpha alone, so filtering at glyph edges mixes in no
      // dark colour.
      px[dst] = px[dst + 1] = px[dst + 2] = 255;
      px[dst + 3] = alpha[src];
    }
  tex->name = "font:" + path;
  tex->apply();
  f->atlas_ = tex;
  return f;
}

std::shared_ptr<WorldFont> WorldFont::defaultFont(Resources& res) {
  // The key only names the cache entry and is not a path, so the loader ignores it.
  return res.cached<WorldFont>("font:default", [](const std::string&) -> std::shared_ptr<WorldFont> {
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "sans-serif"}) {
      std::string file = findFontFile(family);
      if (file.empty()) continue;
      if (auto f = fromFile(file)) return f;
    }
    // Fixed paths are the last resort, for when fontconfig finds nothing that loads.
    for (const char* file : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
      if (auto f = fromFile(file)) return f;
    logger().warn("no font could be loaded; world text draws nothing");
    return nullptr;
  });
}

// Works in two passes, because a line cannot be centred or set right until the widest one is
// known. Quads are appended to out, and each line remembers its range there.
Vec2 WorldFont::layout(const std::string& text, float lineSpacing, TextAlignment align,
                       std::vector<GlyphQuad>& out) const {
  struct Line {
    size_t first, count;
    float width;
  };
  std::vector<Line> lines;
  size_t start = out.size();
  float penX = 0;
  int lineNo = 0;
  Line cur{out.size(), 0, 0};
  float step = lineHeight_ * lineSpacing;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = nextCodePoint(text, i);
    if (cp == '\n') {
      cur.width = penX;
      lines.push_back(cur);
      ++lineNo;
      penX = 0;
      cur = {out.size(), 0, 0};
      continue;
    }
    // Dropped so that "\r\n" counts as a single line break.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    // After this the glyph index lies in 0..223.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    const Glyph& g = glyphs_[cp - kFirst];
    float baseline = -ascent_ - step * static_cast<float>(lineNo);
    // A glyph whose box has no area adds no quad but still moves the pen.
    if (g.x1 > g.x0 && g.y1 > g.y0) {
      GlyphQuad q;
      // With the baseline at -40, a glyph from y0 = -30 to y1 = 5 spans -45 to -10; the lower edge
      // takes t1 to match.
      q.p0 = Vec2(penX + g.x0, baseline - g.y1);
      q.p1 = Vec2(penX + g.x1, baseline - g.y0);
      q.uv0 = Vec2(g.s0, g.t1);
      q.uv1 = Vec2(g.s1, g.t0);
      out.push_back(q);
      ++cur.count;
    }
    penX += g.advance;
  }
  // The last line has no '\n' to close it, so lines is never empty and lines.size() - 1 cannot
  // wrap.
  cur.width = penX;
  lines.push_back(cur);
  float width = 0;
  for (auto& l : lines) width = std::max(width, l.width);
  for (auto& l : lines) {
    // In a block 100 wide, a line of 60 moves by 20 when centred and by 40 when set right.
    float shift = align == TextAlignment::Center  ? (width - l.width) * 0.5f
                  : align == TextAlignment::Right ? width - l.width
                                                  : 0;
    for (size_t k = l.first; k < l.first + l.count; ++k) {
      out[k].p0.x += shift;
      out[k].p1.x += shift;
    }
  }
  (void)start;
  // Spacing counts only between lines: three lines of height 50 at spacing 1.5 give 50 + 2 * 75 =
  // 200.
  float height = lineHeight_ + step * static_cast<float>(lines.size() - 1);
  return {width, height};
}

}  // namespace tv
