// The tovika executable: plays the game in a window, or runs headless for tests and tools.
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"

int main(int argc, char** argv) { return tv::app::run(argc, argv, PrefKeys::BeforeFirstScene); }
