/*
 * Sets up the render service from the launch options and gives it a GL backend unless the run is
 * headless. If no backend can be created, the service is still installed without one.
 */
#include <cstdlib>
#include <memory>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/GlBackend.h"

namespace tv::app {

void installRender(Engine& engine, const LaunchOptions& options) {
  auto service = std::make_unique<RenderService>(options.width, options.height);
  service->screenshotPath = options.screenshot;
  service->screenshotFrame = options.frames;
  if (options.headless && !options.screenshot.empty())
    engine.log().warn("a headless run draws nothing, so no screenshot is saved; leave out --headless for one");
  if (!options.headless) {
    // A screenshot on a machine without a display still renders, offscreen (Mesa).
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    // Has to precede createBackend, since SDL reads the variable when its video starts. The final
    // 0 keeps a driver already set in the environment.
    if (!options.screenshot.empty() && noDisplay) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gl::BackendOptions bo;
    bo.width = options.width;
    bo.height = options.height;
    if (auto backend = gl::createBackend(engine, bo)) service->setBackend(std::move(backend));
  }
  engine.addService(std::move(service));
}

}  // namespace tv::app
