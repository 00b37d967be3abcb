#pragma once
// A thin flickering web in the world that joins every robot, drone and terminal of the level
// while a terminal is being hacked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hacking/LoadedSceneWatch.h"

class SecurityTerminal;
class hackButton;
namespace tv {
class LineRenderer;
}

class HackLines : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> allEnemies;
  std::vector<tv::Ref<SecurityTerminal>> terminals;
  tv::Ref<tv::LineRenderer> lr;
  tv::Ref<hackButton> hackButton_script;

  // Collects the robots, drones and every "Collectible" (terminals and tapes) of every loaded scene again. Runs by
  // itself whenever a scene comes or goes, so sections streamed in later join the web.
  void UpdateObjectArrays();

  void start() override;
  void update() override;

 private:
  LoadedSceneWatch scenes_;
};
