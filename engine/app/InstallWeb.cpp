#include <algorithm>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"

namespace tv::app {

// The web server, and the other platform facts that have no install point of their own: the
// settings, the application facts and the game service.
void installWeb(Engine& engine, const LaunchOptions& options) {
  Settings* settings = Settings::install(engine);
  setWebImageLimit(static_cast<int>(settings->getNumberIn("web.maxImageWidth", 4096, 1.0, 65535.0)),
                   static_cast<int>(settings->getNumberIn("web.maxImageHeight", 4096, 1.0, 65535.0)));
  Application::install(engine, options.width, options.height);
  Web::install(engine);
  LocalGameService::install(engine);
}

}  // namespace tv::app
