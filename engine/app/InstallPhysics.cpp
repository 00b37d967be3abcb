/*
 * Adds the physics service to the engine; the launch options change nothing here.
 */
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace tv::app {

void installPhysics(Engine& engine, const LaunchOptions& options) {
  (void)options;
  Physics::install(engine);
}

}  // namespace tv::app
