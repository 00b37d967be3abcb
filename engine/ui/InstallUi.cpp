/*
 * Creates the engine's UI service at the width and height launched with.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"
#include "engine/ui/UiService.h"

namespace tv::app {

void installUi(Engine& engine, const LaunchOptions& options) {
  UiService::install(engine, options.width, options.height);
}

}  // namespace tv::app
