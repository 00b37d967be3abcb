#pragma once
// A ring of character copies turning about its centre; it rewinds with the world. The rewind
// driver reaches it through `Input_script::circling_tovikas_script` (one ring per scene: a
// second ring takes the place of the first).
#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Input_script;

class CirclingTovikas_folder_script : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr float kRadius = 3;
  static constexpr float kHeight = 0.25f;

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

  bool isRecalling() const { return recalling; }
  int historyLength() const { return pastFrames; }
  const tv::Vec3& pastAngle(int i) const { return pastAngles[i]; }

 private:
  bool recalling = false;
  float spinSpeed = 28;  // degrees per second of game time
  int pastFrames = 0;
  bool warnedEmpty = false;
  RewindHistory<tv::Vec3> pastAngles;
  tv::Ref<Input_script> camInputScript;
};
