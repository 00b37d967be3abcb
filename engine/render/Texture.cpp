/*
 * Keeps RGBA8 pixels in memory and fills them from image files or web replies. File pictures pass
 * from Texture::load through fromFile to loadImage, while decodeWebTexture makes its own format
 * and size checks first and then ends in the same loadImage. A refused file gives null, a refused
 * web picture the placeholder. Resizing and loading raise the version, but setPixel does not, so
 * edits to a texture that is already uploaded need apply() afterwards.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill) {
  resize(width, height);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setPixel(x, y, fill);
}

void Texture::resize(int width, int height) {
  // Negative sizes become 0, which empty() then reports. The sides are widened to size_t before
  // multiplying so that a large picture does not overflow int.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  ++version_;
}

Color Texture::getPixel(int x, int y) const {
  // Must come before the clamps, since std::clamp with an upper bound of -1 and a lower bound of 0
  // is undefined.
  if (empty()) return Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
  // Writes outside the picture are dropped, unlike reads, which clamp to the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

namespace {
// Declared ahead because loadImage calls it; the body stands further down in the same unnamed
// namespace.
bool pngIsSane(const std::string& b, int w, int h, std::string& why);
bool isPng(const std::string& b) { return b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0; }
}  // namespace

bool Texture::loadImage(const std::string& bytes, std::string* why) {
  auto refuse = [&](std::string reason) {
    resize(0, 0);
    if (why) *why = std::move(reason);
    return false;
  };
  // The image library takes the length as an int, so this keeps the cast below from wrapping.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return refuse("it is larger than 2 GB");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  // The header first: a few bytes of TGA or PNG header can claim gigabytes of pixels.
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, size, &w, &h, &n) || w <= 0 || h <= 0) return refuse("it has no readable size");
  if (w > kMaxFileImageSide || h > kMaxFileImageSide)
    return refuse("it is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than the limit of " +
                  std::to_string(kMaxFileImageSide) + "x" + std::to_string(kMaxFileImageSide));
  // Has to run before the decode, which is where the chunk lengths and the compressed data would
  // make the library allocate.
  if (std::string bad; isPng(bytes) && !pngIsSane(bytes, w, h, bad)) return refuse(bad);
  stbi_set_flip_vertically_on_load_thread(1);  // row 0 at the bottom
  // The last argument forces four channels whatever the file holds (n reports the file's own
  // count), so the buffer is exactly w * h * 4 bytes, the size resize() gives rgba_ for the copy.
  unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
  if (!pixels || w <= 0 || h <= 0) {  // a 0x0 picture decodes to no pixels at all
    if (pixels) stbi_image_free(pixels);
    return refuse("it could not be decoded");
  }
  resize(w, h);
  std::memcpy(rgba_.data(), pixels, rgba_.size());
  stbi_image_free(pixels);
  ++version_;
  if (why) why->clear();
  return true;
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& fullPath) {
  auto bytes = Resources::readFile(fullPath);
  if (!bytes) return nullptr;
  auto t = std::make_shared<Texture>();
  if (std::string why; !t->loadImage(*bytes, &why)) {
    logger().warn("image " + fullPath + " is not used: " + why);
    return nullptr;
  }
  return t;
}

bool Texture::savePng(const std::string& fullPath) const {
  if (empty()) return false;
  // Rows are stored bottom first and PNG files run top first, so the writer flips them back. The
  // last argument of the write is the row stride in bytes.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(fullPath.c_str(), width_, height_, 4, rgba_.data(), width_ * 4) != 0;
}

std::shared_ptr<Texture> Texture::load(Resources& res, const std::string& path) {
  return res.cached<Texture>(path, [&res](const std::string& p) -> std::shared_ptr<Texture> {
    std::string full = res.resolve(p, {".png", ".jpg", ".jpeg", ".PNG", ".JPG"});
    if (full.empty()) {
      logger().warn("texture \"" + p + "\" not found");
      return nullptr;
    }
    auto t = fromFile(full);
    if (!t) {
      logger().warn("texture \"" + p + "\" could not be decoded");
      return nullptr;
    }
    // The name is the path as requested, not the resolved file with its extension.
    t->name = p;
    t->repeat = true;  // material textures tile and scroll
    return t;
  });
}

std::shared_ptr<Sprite> Sprite::load(Resources& res, const std::string& path) {
  return res.cached<Sprite>(path, [&res](const std::string& p) -> std::shared_ptr<Sprite> {
    // Going through Texture::load means the sprite's texture has repeat set, like any material
    // texture.
    auto t = Texture::load(res, p);
    if (!t) return nullptr;
    auto s = whole(t);
    s->name = p;
    return s;
  });
}

// A null texture still gives a sprite, with size 0 x 0. The size is read before the move because
// the move leaves t empty.
std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> t) {
  auto s = std::make_shared<Sprite>();
  if (t) {
    s->w = static_cast<float>(t->width());
    s->h = static_cast<float>(t->height());
  }
  s->texture = std::move(t);
  return s;
}

// ---------------------------------------------------------------- pictures from the web

std::shared_ptr<Texture> placeholderTexture() {
  auto t = std::make_shared<Texture>(8, 8);
  // Halving the coordinates makes 2x2 blocks: (0,0) sums to 0 and is black, (2,0) sums to 1 and is
  // magenta, (2,2) sums to 2 and is black again.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->setPixel(x, y, ((x / 2 + y / 2) % 2) ? Color(1, 0, 1, 1) : Color::black());
  t->name = "placeholder";
  return t;
}

namespace {
int webMaxWidth = 4096, webMaxHeight = 4096;

bool isPngOrJpeg(const std::string& b) {
  if (isPng(b)) return true;
  // The casts matter where char is signed: the byte 0xFF would read as -1 and never equal 0xFF.
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
         static_cast<unsigned char>(b[2]) == 0xFF;
}

// What a PNG's chunks say, checked before the image library sees them: every chunk fits in the
// reply (a length of 700 MB in a 300-byte reply made it allocate that much), and the pixel data
// inflates to no more than its header's size allows (a few kilobytes can inflate to gigabytes).
bool pngIsSane(const std::string& b, int w, int h, std::string& why) {
  // PNG lengths are big-endian. Each byte goes through uint8_t first so that values above 0x7F are
  // not sign-extended; the caller makes sure that four bytes remain.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
  };
  std::string idat;
  // Starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
  // 4-byte checksum, hence the 12 added to each length.
  size_t at = 8;
  while (at + 8 <= b.size()) {
    uint32_t len = be32(at);
    // The first test keeps the subtraction in the second from wrapping below zero. In a 300-byte
    // reply the chunk at 8 may hold at most 300 - 8 - 12 = 280 bytes.
    if (at + 12 > b.size() || len > b.size() - at - 12) {
      why = "a chunk runs past the end of the reply";
      return false;
    }
    // The IDAT chunks together form one zlib stream, so they are joined before inflating.
    if (b.compare(at + 4, 4, "IDAT") == 0) idat.append(b, at + 8, len);
    if (b.compare(at + 4, 4, "IEND") == 0) break;
    at += 12 + size_t(len);
  }
  // Rows of up to 16-bit RGBA with their filter bytes; interlacing adds less than a row per pass.
  const uint64_t allowed = uint64_t(h) * (uint64_t(w) * 8 + 1) + 7 * (uint64_t(w) * 8 + 1) + 64;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(idat.data());
  z.avail_in = static_cast<uInt>(idat.size());
  unsigned char scratch[16384];
  uint64_t total = 0;
  int rc = Z_OK;
  // Only the count matters, so each round overwrites scratch and memory use stays flat. A 100x100
  // picture is allowed 100 * 801 + 7 * 801 + 64 = 85771 bytes, and the loop stops within one
  // scratch buffer of passing that.
  while (rc == Z_OK && total <= allowed) {
    z.next_out = scratch;
    z.avail_out = sizeof scratch;
    rc = inflate(&z, Z_NO_FLUSH);
    total += sizeof scratch - z.avail_out;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // a cut stream: the decoder says so itself
  }
  inflateEnd(&z);
  // Size is all that is judged here. A damaged stream also ends the loop, and it passes if it
  // stayed within the allowance, leaving the decoder to reject it.
  if (total > allowed) {
    why = "its pixel data inflates past the size its header gives";
    return false;
  }
  return true;
}
}  // namespace

// Affects web pictures only. loadImage still applies kMaxFileImageSide afterwards, so on each side
// the smaller limit wins.
void setWebImageLimit(int width, int height) {
  webMaxWidth = std::max(1, width);
  webMaxHeight = std::max(1, height);
}

DecodedImage decodeWebTexture(const std::string& bytes, const std::string& address) {
  // The non-empty reason is what makes ok() false, since the placeholder itself is a valid
  // texture.
  auto refuse = [&](const std::string& why) {
    logger().warn("web: the picture from " + address + " " + why);
    return DecodedImage{placeholderTexture(), why};
  };
  // Any other format the image library knows (TGA, PNM, ...) is refused: their headers claim
  // gigabytes for a few bytes of reply.
  if (!isPngOrJpeg(bytes) || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    logger().warn("web: the reply from " + address + " is not a PNG or JPEG picture");
    return DecodedImage{placeholderTexture(), "is not a PNG or JPEG picture"};
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &n) ||
      w <= 0 || h <= 0)
    return refuse("has no readable size");
  if (w > webMaxWidth || h > webMaxHeight)
    return refuse("is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than the limit of " +
                  std::to_string(webMaxWidth) + "x" + std::to_string(webMaxHeight));
  // Only PNG and JPEG get this far, so a first byte other than 0xFF means PNG. loadImage repeats
  // the check, but here the reason reaches the caller.
  if (std::string why; bytes[0] != '\xFF' && !pngIsSane(bytes, w, h, why)) return refuse("is not a sound PNG: " + why);
  auto t = std::make_shared<Texture>();
  if (!t->loadImage(bytes)) return refuse("could not be decoded");
  t->name = address;
  return DecodedImage{t, ""};
}

}  // namespace tv
