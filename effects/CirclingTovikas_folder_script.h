#pragma once
// A ring of character copies turning about its centre; it rewinds with the world.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Input_script;

class CirclingTovikas_folder_script : public tv::Behaviour, public RewindParticipant {
 public:
  float radius = 3;
  float spinSpeed = 20;  // degrees per second of game time
  bool rewinding = false;
  int pastFrames = 0;
  RewindHistory<tv::Vec3> pastAngles;
  tv::Ref<Input_script> input;

  void ResetPastFrames() override;
  void InitiateRecall(int frameNumber) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    // It sizes its history itself at start.
    return {RewindJoin::Registered(), RewindPlaces(110, {C::WorldFrame, C::Exit}).at(C::Exit, 95)};
  }

  void start() override;
  void update() override;
  void fixedUpdate() override;
};
