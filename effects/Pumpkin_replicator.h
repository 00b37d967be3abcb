#pragma once
// Pumpkins scattered over a 200 by 200 field.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Pumpkin_replicator : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> pumpkin_orig;
  int pumpkinCount = 0;

  void start() override;
};
