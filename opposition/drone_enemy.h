#pragma once
// The flying drone: a rewind participant. Its behaviour and history come with the hazards themselves.
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class drone_enemy : public tv::Behaviour, public RewindParticipant {
 public:
  // The points the drone patrols between (a drone built at run time gets two here).
  std::vector<tv::Ref<tv::GameObject>> moveTarget;

  void ResetPastFrames() override {}
  void InitiateRecall(int) override {}
  void ExitRecall() override {}
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Tagged("Drone"),
            RewindPlaces(20, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan, C::Restart})};
  }
  // Level restart.
  void Reset() override {}
};
