#pragma once
// The pause button's look: greyed in the ending scene, gone where a keyboard pauses instead.
#include "engine/core/Component.h"

class PauseButtonColor : public tv::Behaviour {
 public:
  void start() override;
};
