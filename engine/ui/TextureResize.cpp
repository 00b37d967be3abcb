/*
 * Resamples RGBA pictures through stb_image_resize, either into a new texture or in place. Both
 * entry points share one helper that checks the sizes and fills a separate buffer, and they write
 * to a texture after the helper has succeeded.
 */
#include "engine/ui/TextureResize.h"

#include <stb/stb_image_resize.h>

#include <cstring>

#include "engine/core/Log.h"

namespace tv {

namespace {
constexpr int kMaxSide = 16384;

bool resizeInto(const Texture& src, int w, int h, std::vector<uint8_t>& out) {
  if (src.empty()) {
    logger().warn("texture resize: the source picture is empty");
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    logger().warnf("texture resize: {}x{} is not a size a picture can have", w, h);
    return false;
  }
  // Four bytes per pixel, widened to size_t before multiplying; the largest allowed picture, 16384
  // by 16384, takes 1 GiB.
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  // Alpha-aware, so transparent pixels do not bleed their colour into the edges.
  int ok = stbir_resize_uint8_generic(src.pixels().data(), src.width(), src.height(), src.width() * 4, out.data(), w, h,
                                      w * 4, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
                                      nullptr);
  if (!ok) logger().warnf("texture resize: resizing to {}x{} failed", w, h);
  return ok != 0;
}
}  // namespace

std::shared_ptr<Texture> resizedTexture(const Texture& source, int width, int height) {
  std::vector<uint8_t> px;
  if (!resizeInto(source, width, height, px)) return nullptr;
  auto t = std::make_shared<Texture>(width, height);
  t->pixels() = std::move(px);
  t->name = source.name;
  t->filterPoint = source.filterPoint;
  t->repeat = source.repeat;
  t->apply();
  return t;
}

bool resizeTexture(Texture& texture, int width, int height) {
  std::vector<uint8_t> px;
  if (!resizeInto(texture, width, height, px)) return false;
  // The new pixels are already computed from the old ones, so the texture may change size now.
  // Resizing before the buffer is moved in keeps width, height and pixel count in agreement when
  // apply runs.
  texture.resize(width, height);
  texture.pixels() = std::move(px);
  texture.apply();
  return true;
}

}  // namespace tv
