#pragma once
// The hack tutorial's guide arrows: one set before its robot is hacked, another after.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class enemySc;

class ArrowGroups_HackTuto : public tv::Behaviour {
 public:
  tv::Ref<enemySc> hackableEnemy;
  tv::Ref<tv::GameObject> arrows_before, arrows_after, dottedArea;
  bool hacked = false;

  void start() override;
  void update() override;
};
