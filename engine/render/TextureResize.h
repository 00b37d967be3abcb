#pragma once
// Rescaling pictures in memory.
#include "engine/render/Texture.h"

namespace tv {

// Resizes the texture in place to width x height (each at least 1) by nearest-neighbour sampling.
void resizeNearest(Texture& t, int width, int height);

}  // namespace tv
