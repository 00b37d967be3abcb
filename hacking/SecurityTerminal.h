#pragma once
// A hackable security terminal (tag "Collectible"): a rewind participant. Its meter, alerts and
// mini-game come with the hacking side of play.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class SecurityTerminal : public tv::Behaviour, public RewindParticipant {
 public:
  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
};
