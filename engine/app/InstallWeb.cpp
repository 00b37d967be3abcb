#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"

namespace tv::app {

// The web server, and the other platform facts that have no install point of their own: the
// settings, the application facts and the game service.
void installWeb(Engine& engine, const LaunchOptions& options) {
  Settings::install(engine);
  Application::install(engine, options.width, options.height);
  Web::install(engine);
  LocalGameService::install(engine);
}

}  // namespace tv::app
