#pragma once
// A settings button that picks 30 or 60 frames per second.
#include "engine/core/Component.h"

class FrameRate : public tv::Behaviour {
 public:
  int framerate = 1;  // 0: 30 per second, 1: 60

  void DetectButtonClick();
  void start() override;
};
