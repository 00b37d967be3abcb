#pragma once
// A thousand stars scattered in a half box in front of the object. They never move again, so they
// are marked static: the renderer culls them from its kept list of boxes instead of looking at
// every one each frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class StarField : public tv::Behaviour {
 public:
  static constexpr int kStars = 1000;
  tv::Ref<tv::GameObject> star;
  float range = 50;

  void awake() override;
};
