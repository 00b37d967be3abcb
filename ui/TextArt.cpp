/*
 * Resizes a copy of the picture to one pixel per character, leaving the caller's texture
 * unchanged, then turns each pixel's brightness into a glyph.
 */
#include "ui/TextArt.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureResize.h"

namespace textart {

char Glyph(float r, float g, float b) {
  static const char ramp[] = " .,-=+*#%@";
  const float l = 0.299f * r + 0.587f * g + 0.114f * b;
  // Luma 0.2 gives 1.5, cut to 1, a dot. White gives 7.5, cut to 7, a '#'.
  int i = static_cast<int>(l * 3 / 0.4f);
  if (i < 0) i = 0;
  if (i > 9) i = 9;
  return ramp[i];
}

std::string Convert(const tv::Texture& picture, int width, int maxGlyphs) {
  if (picture.empty() || width <= 0) return "";
  tv::Texture copy = picture;
  const int h = static_cast<int>(static_cast<float>(picture.height()) / static_cast<float>(picture.width()) *
                                 static_cast<float>(width));
  tv::resizeNearest(copy, width, h);
  std::string out;
  const auto& px = copy.pixels();
  const long long count = static_cast<long long>(copy.width()) * copy.height();
  int glyphs = 0;
  // The engine's pixel order runs from the bottom row up; the art reads from its end.
  for (long long i = count - 1; i >= 0 && glyphs < maxGlyphs; --i, ++glyphs) {
    const uint8_t* p = &px[static_cast<size_t>(i) * 4];
    out += Glyph(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    // Indices fall within a row, so column 0 comes last: at width 3, the break follows 5, 4, 3.
    if (i % copy.width() == 0) out += '\n';
  }
  return out;
}

}  // namespace textart
