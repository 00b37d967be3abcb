#pragma once
// On the level panel's parent: starts a single level through the loading scene.
#include "engine/core/Component.h"

class levelLoader : public tv::Behaviour {
 public:
  // "SelectedLevel" = num + 1, then the loading scene.
  void LoadLevelNumber(int num);
};
