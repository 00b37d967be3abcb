#pragma once
// A picture in memory (RGBA8, row 0 at the bottom), drawable once uploaded by the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, Color fill = Color::clear());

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

  // PNG or JPEG data; false and an empty texture for anything else.
  bool loadImage(const std::string& bytes);
  static std::shared_ptr<Texture> fromFile(const std::string& fullPath);
  bool savePng(const std::string& fullPath) const;

  std::string name;
  bool filterPoint = false;
  bool repeat = false;
  // Backend state (the GL texture), owned by the renderer.
  uint32_t gpuId = 0;
  uint64_t gpuVersion = 0;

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
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> t);
};

}  // namespace tv
