#pragma once
// The flying drone: a rewind participant. Its behaviour and history come with the hazards themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class drone_enemy : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  // Level restart.
  virtual void Reset() {}
};
