/*
 * Adds the physics server to the engine, whatever the launch options say.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Launcher.h"

namespace tv::app {

void installPhysics(Engine& engine, const LaunchOptions& options) {
  (void)options;
  Physics::install(engine);
}

}  // namespace tv::app
