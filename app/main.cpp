// The tovika executable: plays the game in a window, or runs headless for tests and tools.
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

int main(int argc, char** argv) {
  return tv::app::run(argc, argv, [](tv::Engine& e, int index) {
    // The start menu writes its defaults itself; any other first scene gets them here.
    if (index != e.scenes().buildIndexOf("startMenu")) PrefKeys::WriteDirectOpenDefaults(e);
  });
}
