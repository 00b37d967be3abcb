#pragma once
// Thirty hands reaching up from 10 to 12 units below the object, on a ring about its origin.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HandGenerator : public tv::Behaviour {
 public:
  static constexpr int kHands = 30;
  tv::Ref<tv::GameObject> handOrig;

  void awake() override;
};
