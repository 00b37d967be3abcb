/*
 * Turns the command line into options, builds an engine from them and runs its frames until quit
 * or the frame limit. run() goes from cheap checks to costly ones: arguments, input script, asset
 * folder, then services, build list and scene choice. The exit code is 2 for a bad argument, input
 * script or scene choice, 1 for unreadable assets or build list, and 0 otherwise. runLoop() can
 * also be called alone on an engine that is already configured.
 */
#include "engine/app/Launcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace tv::app {

std::string usage() {
  return "usage: tovika [options]\n"
         "  --scene NAME|INDEX   start in this scene (default: the start menu)\n"
         "  --frames N           run N frames, then exit\n"
         "  --headless           no window, no sound device; fixed 1/60 s frames\n"
         "  --seed N             seed the random source\n"
         "  --data-dir DIR       where preferences and player files live\n"
         "  --screenshot FILE    save the last frame as PNG (renders offscreen)\n"
         "  --input FILE         replay scripted input events\n"
         "  --size WxH           window size (default 1280x720)\n"
         "  --help               this text\n";
}

LaunchOptions parseArgs(int argc, char** argv) {
  LaunchOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop doesn't
    // read the value as an option. At the end of the line it sets the error and leaves the output
    // as it was.
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = "missing value after " + a;
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--scene")
      next(o.scene);
    else if (a == "--data-dir")
      next(o.dataDir);
    else if (a == "--screenshot")
      next(o.screenshot);
    else if (a == "--input")
      next(o.inputScript);
    else if (a == "--frames") {
      int n = 0;
      if (next(v) && (!format::parseInt(v, n) || n < 0)) o.error = "--frames takes a whole number";
      o.frames = n;
    } else if (a == "--seed") {
      if (next(v)) {
        char* end = nullptr;
        unsigned long long s = std::strtoull(v.c_str(), &end, 10);
        if (!end || *end) o.error = "--seed takes a whole number";
        o.seed = s;
        o.seedSet = true;
      }
    } else if (a == "--size") {
      if (next(v)) {
        int w = 0, h = 0;
        if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
          o.error = "--size takes WxH";
        else {
          o.width = w;
          o.height = h;
        }
      }
    } else {
      o.error = "unknown option " + a;
    }
    // Stops at the first problem, so the message names the earliest one and later arguments go
    // unread.
    if (!o.error.empty()) break;
  }
  return o;
}

int runLoop(Engine& engine, const LaunchOptions& o) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  long n = 0;
  // Headless runs, screenshots and input replays use the fixed clock so they repeat exactly.
  const bool fixedClock = o.headless || !o.screenshot.empty() || !o.inputScript.empty();
  // Quit is checked between frames, so a frame that asks for it still finishes. A frame limit of 0
  // runs until quit.
  while (!engine.quitRequested() && (o.frames == 0 || n < o.frames)) {
    float dt = 1.0f / 60.0f;
    if (!fixedClock) {
      auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // Almost no time has passed since the clock was read above the loop, so the first frame gets
      // a nominal step instead of a near-zero one.
      if (n == 0) dt = 1.0f / 60.0f;
    }
    engine.frame(dt);
    ++n;
    if (!fixedClock) {
      // Honour the game's target frame rate (the window may also wait for vsync).
      const Application* app = engine.service<Application>();
      int fps = app ? app->targetFrameRate : -1;
      if (fps > 0) {
        // Counts from this frame's start, so its work is part of the budget: at 50 fps a frame
        // that took 5 ms sleeps about 15 ms more. A frame that overran doesn't sleep. Zero or a
        // negative rate means no cap here.
        auto due = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (clock::now() < due) std::this_thread::sleep_until(due);
      }
    }
  }
  return 0;
}

int run(int argc, char** argv, const BeforeFirstScene& beforeFirstScene) {
  LaunchOptions o = parseArgs(argc, argv);
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "tovika: %s\n%s", o.error.c_str(), usage().c_str());
    return 2;
  }
  if (!o.inputScript.empty()) {
    // Checked before the engine is built, so a bad script ends the run early with a usage exit
    // code.
    if (std::string why = InputScript::fileProblem(o.inputScript); !why.empty()) {
      std::fprintf(stderr, "tovika: --input: %s\n", why.c_str());
      return 2;
    }
  }
  EngineOptions eo;
  eo.headless = o.headless;
  // Without --seed the clock supplies one, so runs differ; seedSet lets an explicit 0 count as a
  // chosen seed.
  eo.seed = o.seedSet ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  eo.dataDir = o.dataDir;
  eo.memoryPreferences = false;
  eo.logEcho = true;
  Engine engine(eo);
  // Nothing can be shown without the assets: say which folder, and why, rather than fail later.
  if (std::string why = Resources::unreadableFolder(engine.resources().assetDir()); !why.empty()) {
    std::fprintf(stderr, "tovika: cannot read the asset folder %s: %s\n", engine.resources().assetDir().c_str(),
                 why.c_str());
    return 1;
  }
  installServices(engine, o);
  if (!engine.scenes().loadBuildList()) return 1;
  int index = 0;
  if (!o.scene.empty()) {
    // Text that parses as a number is taken as a build index, so "2" means index 2 even if a scene
    // bears that name. Without --scene the index stays 0.
    if (!format::parseInt(o.scene, index)) index = engine.scenes().buildIndexOf(o.scene);
    if (index < 0 || index >= engine.scenes().sceneCountInBuildSettings()) {
      std::fprintf(stderr, "tovika: no scene \"%s\" in the build list\n", o.scene.c_str());
      return 2;
    }
    if (!engine.scenes().hasSceneFile(index)) {
      std::fprintf(stderr, "tovika: the build list gives \"%s\" no scene file\n", o.scene.c_str());
      return 2;
    }
  }
  // Runs after the services and build list are ready and before the scene loads, so what it writes
  // is there when the scene starts.
  if (beforeFirstScene) beforeFirstScene(engine, index);
  engine.scenes().loadScene(index);
  int rc = runLoop(engine, o);
  // Done while the engine still exists; it is destroyed when this function returns.
  engine.prefs().flush();
  return rc;
}

}  // namespace tv::app
