#pragma once
// A figure that now and then changes to another of its ballet poses ("pose0" to "pose6").
#include "effects/DecorIdle.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class SkellyBallet : public tv::Behaviour {
 public:
  void start() override;
  void update() override;
  void ChangePose();

  float threshold() const { return counterThresh; }

 private:
  tv::Animator* anim = nullptr;
  float counterThresh = 0;
  int counter = 0;
  bool firstFrame = true;
  float lastFrameTime = 1.0f / 60.0f;  // the last frame that moved time, for the next threshold
  decor::IdleNotice idle;
};
