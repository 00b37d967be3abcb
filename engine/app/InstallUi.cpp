/*
 * Adds the UI service, given the launch options' width and height.
 */
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiService.h"

namespace tv::app {

void installUi(Engine& engine, const LaunchOptions& options) {
  UiService::install(engine, options.width, options.height);
}

}  // namespace tv::app
