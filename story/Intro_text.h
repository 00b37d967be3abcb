#pragma once
// The intro scene's story text. Until the intro sequence plays, the scene goes straight on to the
// campaign's first checkpoint.
#include "engine/core/Component.h"

class Intro_text : public tv::Behaviour {
 public:
  // Hard mode on, the campaign from checkpoint 0, through the loading scene.
  void LoadFirstLevel();

  void start() override { LoadFirstLevel(); }
};
