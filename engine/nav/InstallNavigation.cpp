/*
 * Adds the nav mesh service to an engine; the launch options change nothing.
 */
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Launcher.h"

namespace tv::app {

void installNavigation(Engine& engine, const LaunchOptions& options) {
  (void)options;
  NavMesh::install(engine);
}

}  // namespace tv::app
