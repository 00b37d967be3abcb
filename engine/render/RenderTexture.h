#pragma once
// A texture that cameras draw into. Materials can use it like any texture; its pixels on the
// CPU side are filled only when read back (RenderService::readPixels).
#include <memory>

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

}  // namespace tv
