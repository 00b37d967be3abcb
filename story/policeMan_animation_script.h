#pragma once
// The officer's walk: how fast the officer's walk carries it (the scene sets it).
#include "engine/core/Component.h"

class policeMan_animation_script : public tv::Behaviour {
 public:
  float walk_multiplier = 1;
};
