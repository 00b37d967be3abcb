#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"

namespace tv::app {

// Each server has an install function in this folder. Input comes first so every phase sees
// this frame's input; the renderer comes last so it draws what the others moved.
void installInput(Engine& engine, const LaunchOptions& options);
void installPhysics(Engine& engine, const LaunchOptions& options);
void installNavigation(Engine& engine, const LaunchOptions& options);
void installAnimation(Engine& engine, const LaunchOptions& options);
void installAudio(Engine& engine, const LaunchOptions& options);
void installWeb(Engine& engine, const LaunchOptions& options);
void installUi(Engine& engine, const LaunchOptions& options);
void installRender(Engine& engine, const LaunchOptions& options);

void installServices(Engine& engine, const LaunchOptions& options) {
  installInput(engine, options);
  installPhysics(engine, options);
  installNavigation(engine, options);
  installAnimation(engine, options);
  installAudio(engine, options);
  installWeb(engine, options);
  installUi(engine, options);
  installRender(engine, options);
}

}  // namespace tv::app
