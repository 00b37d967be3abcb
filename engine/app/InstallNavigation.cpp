/*
 * Adds the navigation mesh service to the engine; the launch options change nothing.
 */
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace tv::app {

void installNavigation(Engine& engine, const LaunchOptions& options) {
  (void)options;
  NavMesh::install(engine);
}

}  // namespace tv::app
