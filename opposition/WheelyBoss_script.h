#pragma once
// The wheeled boss. It registers itself with Input_script when the fight exists; the rewind
// shows its past and resumes it.
#include "engine/core/Component.h"

class WheelyBoss_script : public tv::Behaviour {
 public:
  virtual void InitiateRecall(int) {}
  virtual void ExitRecall() {}
  virtual void ResetPastFrames() {}
  // Level restart: the fight begins again.
  virtual void ResetBoss() {}
};
