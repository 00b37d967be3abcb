#pragma once
// A thousand stars scattered in a half box in front of the object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class StarField : public tv::Behaviour {
 public:
  static constexpr int kStars = 1000;
  tv::Ref<tv::GameObject> star;
  float range = 50;

  void awake() override;
};
