#pragma once
// Hands that vanish once the avatar is more than 6 units past them in x and come back as soon
// as it returns.
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class InActiveHands_script : public tv::Behaviour {
 public:
  float distanceXtoPlayer = 0;
  int hiddenTimer = 0;  // non-zero while hidden

  void awake() override;
  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> player;
  std::vector<tv::Ref<tv::GameObject>> children;
  decor::IdleNotice idle;
};
