#pragma once
// The phase clock of a group of live wires: a rewind participant. Its behaviour and history come with the hazards
// themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class WIres_parent : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
};
