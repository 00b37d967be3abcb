#pragma once
// Rows of lamp posts and trees along both sides of a street.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class lampPost_parent : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> lampPost;
  tv::Ref<tv::GameObject> tree;

  void start() override;
};
