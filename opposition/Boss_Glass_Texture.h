#pragma once
// The arena's glass panel: its emission texture is a strip of images fetched one after another
// from the maker's image endpoint; each new image slides in from the right, two pixel columns a
// physics step, pushing the older ones left. A UI image shows the same strip. With no host set
// nothing is sent and the panel stays white.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Image;
class Material;
class MeshRenderer;
class Texture;
}  // namespace tv

class Boss_Glass_Texture : public tv::Behaviour {
 public:
  static constexpr int kSize = 768;   // the strip texture's side
  static constexpr int kImage = 256;  // the part of each fetched image shown
  static constexpr const char* kPath = "/tovika_image_fetch.php?random=3";

  std::shared_ptr<tv::Texture> matTexture;
  std::shared_ptr<tv::Texture> dl_texture;
  tv::Material* mat = nullptr;
  tv::Ref<tv::MeshRenderer> mr;
  tv::Ref<tv::Image> renderCamImg;
  float offsetX = 0;

  // Images slid in so far (tests and the HUD read it).
  int imagesShown() const { return imagesShown_; }
  bool sliding() const { return sliding_; }

  // Slides an image's lower-left 256 x 256 in from the right, two columns a physics step.
  tv::Routine Slide(std::shared_ptr<tv::Texture> image);

  void start() override;
  void update() override;

 private:
  tv::Routine fetchLoop();
  void publish();
  // Moves the middle band one column left at x and, past the first third, copies column
  // x - 512 of the new image in at x.
  void slideColumn(int x);
  int imagesShown_ = 0;
  bool sliding_ = false;
};
