#pragma once
// A room of furniture: every mesh below it (itself included) scatters and reassembles.
#include "engine/core/Component.h"

class Furnitures_Script : public tv::Behaviour {
 public:
  void start() override;
};
