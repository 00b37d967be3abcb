/*
 * Rescales a texture in place by copying one source pixel to each target pixel; an empty source
 * gives a cleared picture.
 */
#include "engine/render/TextureResize.h"

#include <algorithm>
#include <cstring>

namespace tv {

void resizeNearest(Texture& t, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  const int sw = t.width(), sh = t.height();
  // A copy, because resize() zeroes the buffer that pixels() refers to.
  const std::vector<uint8_t> src = t.pixels();
  t.resize(width, height);
  if (sw > 0 && sh > 0) {
    std::vector<uint8_t>& dst = t.pixels();
    for (int y = 0; y < height; ++y) {
      // From 4 rows to 2, y = 1 reads row 1 * 4 / 2 = 2.
      const int sy = std::min(sh - 1, static_cast<int>(static_cast<long long>(y) * sh / height));
      for (int x = 0; x < width; ++x) {
        const int sx = std::min(sw - 1, static_cast<int>(static_cast<long long>(x) * sw / width));
        std::memcpy(&dst[(static_cast<size_t>(y) * width + x) * 4], &src[(static_cast<size_t>(sy) * sw + sx) * 4], 4);
      }
    }
  }
  t.apply();
}

}  // namespace tv
