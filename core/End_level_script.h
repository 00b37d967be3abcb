#pragma once
// On the ending scene: reaching it marks the game as finished.
#include "engine/core/Component.h"

class End_level_script : public tv::Behaviour {
 public:
  void start() override;
};
