#pragma once
// Draws the UI's screen-space quads into a picture the way the renderer does (straight alpha
// blended over, bilinear sampling, clip rectangles). For tests and screenshots without a GPU.
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace tv {

// World-space quads are skipped (they need the scene's camera).
void rasterizeOverlay(const std::vector<OverlayQuad>& quads, Texture& target);

}  // namespace tv
