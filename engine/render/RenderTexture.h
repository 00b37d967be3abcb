#pragma once
// A texture that cameras draw into. Materials can use it like any texture; its pixels on the
// CPU side are filled only when read back (RenderService::readPixels).
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"

namespace tv {

class RenderTexture : public Texture {
 public:
  RenderTexture() = default;
  RenderTexture(int width, int height, int depthBits = 24) : depthBits(depthBits) { resize(width, height); }

  bool isRenderTarget() const override { return true; }

  int depthBits = 24;              // 0: no depth buffer
  bool enableRandomWrite = false;  // accepted for compatibility; the GL backend ignores it
  // The backend remakes its framebuffer when the size changes (its handle is `gpu`).
  void setSize(int width, int height) { resize(width, height); }
};

class Resources;
// {"name": "wireView", "width": 256, "height": 160, "depth": 24}: a named one is shared by
// every field and material that names it (the first to ask sets its size), so a camera drawing
// into it and a screen showing it meet. Null when `j` is not an object.
std::shared_ptr<RenderTexture> renderTextureFromJson(Resources& res, const nlohmann::json& j);

}  // namespace tv
