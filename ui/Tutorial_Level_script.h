#pragma once
// Chooses between the prologue's start and the playable tutorial: the prologue only while
// "playStartIfZero" is 0 and the saved checkpoint is the first.
#include "engine/core/Component.h"

class Tutorial_Level_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> StartFolder, PlayableFolder;

  void awake() override;
};
