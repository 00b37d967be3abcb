#pragma once
// A campaign exit that opens once every security terminal it collected is unlocked.
#include <vector>

#include "engine/core/Component.h"

class SecurityTerminal;

class LevelEnd_continuous : public tv::Behaviour {
 public:
  static constexpr int kLockedLayer = 13;

  std::vector<tv::Ref<SecurityTerminal>> terminals;
  tv::Ref<tv::GameObject> player;
  bool unlocked = false;
  bool memoryLevel = false;  // memory-level exits keep their layer
  bool fetched = false;      // terminals collected at least once

  // Collects the loaded scenes' terminals (tag "Collectible") and the avatar, and locks again.
  // Called after a level was built at run time.
  void FetchTerminals();

  void awake() override;
  void update() override;
};
