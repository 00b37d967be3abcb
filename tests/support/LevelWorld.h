#pragma once
// The game's own levels, loaded as the game loads them: an engine with every server the
// launcher installs (headless unless the options say otherwise) and the build list.
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "support/Clock.h"

namespace tv {
class RenderService;
}

namespace tv::test {

struct LevelWorld {
  tv::Engine engine;

  // The launcher's servers for an engine of these options (drawing when not headless).
  explicit LevelWorld(tv::EngineOptions options = {});
  // Options of a world that draws: SDL's offscreen driver where there is no display, no sound.
  static tv::EngineOptions drawnOptions(uint64_t seed);
  // Its render service at a size the software renderer draws quickly; null (the caller skips)
  // when no GL 3.3 context opens here.
  tv::RenderService* drawing(int width = 960, int height = 540);
  tv::Engine& e() { return engine; }

  // Reads the build list and loads the scene of that name; false when the build list is missing.
  bool open(const std::string& scene = "CombineTest");

  // What the loaded level holds (null when it has none).
  tv::GameObject* findPlayer();
  CubeMover* findAvatar();
  Input_script* findHub();

  // A mouse click on the centre of a UI object (by path), then a few frames.
  void click(const std::string& path);
  // From the start menu (loaded already): past the splash, the campaign button, the loader's
  // play button. The scenes then load as the menu asks.
  void playCampaignFromMenu();
  // A new game's prologue, when one shows, waited through as a player who never touches the
  // screen does (the pointer resting over the avatar), until it hands over to play; the avatar's
  // target is then where it stands. False if it never did within the limit.
  bool playPrologue(int limit = 60 * 60);

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

}  // namespace tv::test
