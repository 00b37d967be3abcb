#pragma once
// The close button of an additive menu scene (skills, settings): gives the HUD or the start
// menu back and unloads its own scene.
#include "engine/core/Component.h"

class QuitScene : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> UI_object;  // the HUD (tag "UI"), hidden while this scene is open

  void SceneUnload();

  void start() override;
};
