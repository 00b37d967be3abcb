#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace tv {
class Engine;

namespace app {

struct LaunchOptions {
  std::string scene;  // name or build index; empty: the first scene of the build list
  long frames = 0;    // 0: until quit
  bool headless = false;
  uint64_t seed = 0;
  bool seedSet = false;
  std::string dataDir;
  std::string screenshot;   // PNG of the last frame
  std::string inputScript;  // replayed input events
  int width = 1280, height = 720;
  bool help = false;
  std::string error;
};

LaunchOptions parseArgs(int argc, char** argv);
std::string usage();

// Adds the engine's servers to a new engine (rendering, input, audio, physics, navigation...).
// Each server has its install function in engine/app, beside this launcher.
void installServices(Engine& engine, const LaunchOptions& options);

// Called once the build list is read, just before the first scene (its build index) loads: the game
// fills in what its own first scene would have written.
using BeforeFirstScene = std::function<void(Engine&, int buildIndex)>;

// Builds the engine, loads the first scene and runs frames. Returns the process exit code.
int run(int argc, char** argv, const BeforeFirstScene& beforeFirstScene = {});

// Runs an already configured engine for the options' frames; the fixed 1/60 s clock when headless.
int runLoop(Engine& engine, const LaunchOptions& options);

}  // namespace app
}  // namespace tv
