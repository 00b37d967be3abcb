#pragma once
// A generated obstacle made lumpy: one to four pieces of random size around its centre.
#include "engine/core/Component.h"

class Inf_Obst_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> firstChild;
  void awake() override;
};
