#pragma once
// Chooses between the prologue's start and the playable tutorial by "playStartIfZero".
#include "engine/core/Component.h"

class Tutorial_Level_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> StartFolder, PlayableFolder;

  void awake() override;
};
