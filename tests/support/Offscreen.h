#pragma once
// Drawing in tests and benchmarks: a hidden GL window, through SDL's offscreen driver where
// there is no display.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

namespace tv::test {

// A hidden window of the given size with no vsync; null when no GL 3.3 context opens here.
std::unique_ptr<tv::RenderBackend> hiddenGlBackend(tv::Engine& engine, int width = 1280, int height = 720);

// The render service of the given size, drawing through hiddenGlBackend() when `gl` is set and a
// context opens.
tv::RenderService* addRenderService(tv::Engine& engine, int width, int height, bool gl);

// Draws one frame with `camera` switched on, saves it as a PNG at `path` and switches the camera
// off again (software drawing is slow: scenes run undrawn between the frames a test keeps).
// False when the picture could not be read back or written.
bool shootFrame(tv::Engine& engine, tv::RenderService& render, tv::Camera& camera, const std::string& path);

}  // namespace tv::test
