#pragma once
// Button actions of the level panel and the debug screen.
#include "engine/core/Component.h"

class levelLoader : public tv::Behaviour {
 public:
  // The panel's level n is build index n + 1, reached through the loading scene.
  void LoadLevelNumber(int n);
  void DeleteSaves();
  void UnlockEverything();
};
