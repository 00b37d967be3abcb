/*
 * Accepts an engine and launch options and leaves both untouched.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"

namespace tv::app {

void installAudio(Engine& engine, const LaunchOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace tv::app
