#pragma once
// The security robot. For now only what the avatar and the rewind ask of it; patrol, chase,
// hacking and its own history come with the robots themselves.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Enemy_lines_parent;

class enemySc : public tv::Behaviour, public RewindParticipant {
 public:
  tv::Ref<Enemy_lines_parent> lines_parent;  // the robot's sight
  bool seeingDummy = false;                  // watching the decoy, not the avatar
  bool hacked = false;

  // The robot caught the avatar.
  virtual void killPlayer() {}

  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
};
