/*
 * Gives an engine a render service that can draw into a hidden window, and saves single frames as
 * PNG files. addRenderService() adds the service even when no backend opens, so having a service
 * does not mean that it draws.
 */
#include "support/Offscreen.h"

#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"

namespace tv::test {

std::unique_ptr<tv::RenderBackend> hiddenGlBackend(tv::Engine& engine, int width, int height) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tv::gl::BackendOptions bo;
  bo.width = width;
  bo.height = height;
  bo.hidden = true;
  bo.vsync = false;
  return tv::gl::createBackend(engine, bo);
}

tv::RenderService* addRenderService(tv::Engine& engine, int width, int height, bool gl) {
  auto svc = std::make_unique<tv::RenderService>(width, height);
  if (gl)
    if (auto backend = hiddenGlBackend(engine, width, height)) svc->setBackend(std::move(backend));
  return engine.addService(std::move(svc));
}

bool shootFrame(tv::Engine& engine, tv::RenderService& render, tv::Camera& camera, const std::string& path) {
  camera.setEnabled(true);
  engine.frame(1.0f / 60.0f);
  tv::Texture shot;
  // A failed read skips the save, and the camera is switched off either way.
  const bool ok = render.readPixels(shot) && shot.savePng(path);
  camera.setEnabled(false);
  return ok;
}

}  // namespace tv::test
