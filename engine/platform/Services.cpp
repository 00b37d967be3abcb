#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"

namespace tv::app {

// The order here is the order each phase calls the servers in.
void installServices(Engine& engine, const LaunchOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace tv::app
