#pragma once
// Every level brings its own music object; the one already playing from an earlier scene comes
// first in the search and stays, so the music carries on through a load instead of restarting.
#include "engine/core/Component.h"

class BGM_Manager : public tv::Behaviour {
 public:
  void start() override;
};
