#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

namespace tv::app {

void installInput(Engine& engine, const LaunchOptions& options) {
  // The input server reads its settings and the screen size, so those come first.
  Settings::install(engine);
  Application::install(engine, options.width, options.height);
  Input* input = Input::install(engine, !options.headless);
  if (!options.inputScript.empty()) input->loadScriptFile(options.inputScript);
}

}  // namespace tv::app
