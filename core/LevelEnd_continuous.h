#pragma once
// A zone's exit gate: it opens once every security terminal it collected is unlocked. Its section
// relocks it when the player leaves, the level restarts or a rewind starts.
#include <vector>

#include "engine/core/Component.h"

class SecurityTerminal;

class LevelEnd_continuous : public tv::Behaviour {
 public:
  static constexpr int kLockedLayer = 13;

  std::vector<tv::Ref<SecurityTerminal>> terminals;
  tv::Ref<tv::GameObject> player;
  bool unlocked = false;
  bool matChanged = false;
  bool seen = false;
  bool memoryLevel = false;  // memory-level exits keep their layer and state
  bool fetched = false;      // terminals collected at least once

  // Collects the loaded scenes' terminals (tag "Collectible") and the avatar, and locks again.
  // Called after a level was built at run time.
  void FetchTerminals();
  // Back to locked, whatever state the gate was in; memory levels keep their gates as they are.
  void ReLock();

  void awake() override;
  void update() override;
};
