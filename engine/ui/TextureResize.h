#pragma once
// Resizing pictures (downloaded images, doodles) with a proper filter rather than by picking
// pixels, so shrinking does not alias.
#include <memory>

#include "engine/render/Texture.h"

namespace tv {

// A resized copy; null (and a log line) for an empty source or a size outside 1..16384.
std::shared_ptr<Texture> resizedTexture(const Texture& source, int width, int height);
// Resizes in place (the renderer uploads it again); false and unchanged on bad input.
bool resizeTexture(Texture& texture, int width, int height);

}  // namespace tv
