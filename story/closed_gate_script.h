#pragma once
// A gate of loose parts made solid: each direct child gets a unit box collider of its own.
#include "engine/core/Component.h"

class closed_gate_script : public tv::Behaviour {
 public:
  void start() override;
};
