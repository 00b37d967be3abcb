#include "engine/app/Launcher.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace tv::app {

void installAudio(Engine& engine, const LaunchOptions& options) {
  // Headless runs never touch the sound device; their playheads still move.
  Audio::install(engine, !options.headless);
}

}  // namespace tv::app
