#pragma once
// The wheeled boss. It registers itself with Input_script when the fight exists; the rewind
// shows its past and resumes it.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class WheelyBoss_script : public tv::Behaviour, public RewindParticipant {
 public:
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  void ResetPastFrames() override {}
  // Level restart: the fight begins again.
  virtual void ResetBoss() {}
  void Reset() override { ResetBoss(); }
  RewindRole Role() const override {
    using C = RewindCall;
    // Reset once the avatar is back; its history is refilled after the driver's own.
    return {RewindJoin::Registered(),
            RewindPlaces(70, {C::WorldFrame, C::Exit, C::RestartAfterAvatar, C::RestartRefill})};
  }
};
