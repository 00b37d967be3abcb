#pragma once
// A picture in memory (RGBA8, row 0 at the bottom), drawable once uploaded by the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuHandle.h"

namespace tv {

class Resources;

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, Color fill = Color::clear());
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  virtual ~Texture() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  Color getPixel(int x, int y) const;  // clamped to the edges
  void setPixel(int x, int y, const Color& c);
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  std::vector<uint8_t>& pixels() { return rgba_; }
  void resize(int width, int height);  // contents are cleared
  // Marks the pixels changed, so the renderer uploads them again.
  void apply() { ++version_; }
  uint64_t version() const { return version_; }

  // A picture the image library reads (PNG, JPEG, ...) of at most kMaxFileImageSide on each side,
  // its size read from the header before anything is decoded; false, an empty texture and the
  // reason in *why for anything else.
  bool loadImage(const std::string& bytes, std::string* why = nullptr);
  // The picture in a file; null, and a log line naming the file, when it cannot be read or decoded.
  static std::shared_ptr<Texture> fromFile(const std::string& fullPath);
  bool savePng(const std::string& fullPath) const;
  // A texture resource ("textures/wall" finds .png, .jpg or .jpeg), loaded once per path.
  // Missing or undecodable files log a line and give null.
  static std::shared_ptr<Texture> load(Resources& res, const std::string& path);
  // Drawn into by cameras rather than filled from pixels (see RenderTexture).
  virtual bool isRenderTarget() const { return false; }

  std::string name;
  bool filterPoint = false;
  bool repeat = false;
  // Backend state (the GL texture), owned by the renderer. gpuId and gpuVersion mirror the
  // handle for readers; the handle frees the GL object when the texture dies.
  mutable uint32_t gpuId = 0;
  mutable uint64_t gpuVersion = 0;
  mutable GpuHandle gpu;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 1;
};

// A part of a texture, in pixels, with a pivot in 0..1.
struct Sprite {
  std::shared_ptr<Texture> texture;
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};
  std::string name;
  float pixelsPerUnit = 100;  // world size of a sprite renderer's quad = pixels / this
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> t);
  // The whole of a texture resource as a sprite; null (and a log line) when it is missing.
  static std::shared_ptr<Sprite> load(Resources& res, const std::string& path);
};

// The largest picture the game decodes from its own files (assets, doodles, level pictures): the
// shipped ones are at most 512 pixels on a side; a header claiming more is refused undecoded.
constexpr int kMaxFileImageSide = 4096;

// What decoding a picture from the web gave: `error` is empty when it decoded; otherwise it says
// why not and `texture` is the 8x8 placeholder, so a screen that shows whatever came has
// something to show, while a reader of the pixels (a name, a country) can tell it is no picture.
struct DecodedImage {
  std::shared_ptr<Texture> texture;
  std::string error;
  bool ok() const { return error.empty() && texture != nullptr; }
};

// Pictures from the web: the web server hands back bytes and the caller decodes them here.
// The reply of a picture request (PNG or JPEG bytes) as a texture named after its address;
// the placeholder, an error and a log line when the bytes are not a PNG or JPEG picture, are
// empty, or claim more pixels than the limit (read from the header, before anything is decoded).
DecodedImage decodeWebTexture(const std::string& bytes, const std::string& address);
// The largest picture decodeWebTexture accepts (settings "web.maxImageWidth" / "maxImageHeight",
// 4096 x 4096 unless set).
void setWebImageLimit(int width, int height);
// A texture that stands in for a picture that did not arrive (8x8, magenta and black).
std::shared_ptr<Texture> placeholderTexture();

}  // namespace tv
