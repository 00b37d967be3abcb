#pragma once
// A spawn list of its own: its direct children are spawn points in checkpoint order, and the
// player starts on the one of the saved checkpoint (at its own height).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerLoader_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player;
  std::vector<tv::Ref<tv::GameObject>> loader_objects;
  tv::Ref<tv::GameObject> chosenLoaderObject;

  void awake() override;
};
