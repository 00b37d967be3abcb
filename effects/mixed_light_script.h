#pragma once
// A light that casts no shadows, whatever the scene set.
#include "engine/core/Component.h"

class mixed_light_script : public tv::Behaviour {
 public:
  void start() override;
};
