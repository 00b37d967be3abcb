#pragma once
// A stand-in start screen until the real start menu exists: any key, click, tap or pad button
// goes straight into the first playable level.
#include <string>

#include "engine/core/Component.h"

class PlayStartScreen : public tv::Behaviour {
 public:
  std::string levelName = "CombineTest";
  bool loading = false;

  void awake() override;
  void update() override;
};
