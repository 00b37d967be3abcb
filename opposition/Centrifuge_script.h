#pragma once
// The centrifuge (tag "Centrifuge"): it spins up while its wire group has power above 0.1 and
// runs down slowly when the power drops; its arms lift with the speed. The spin sound starts on a
// spin-up at most once every 12 s. It records speed, yaw and sound every physics step.
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class Input_script;
class WIres_parent;
namespace tv {
class AudioSource;
}

class Centrifuge_script : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr float kSoundCoolOff = 12;
  static constexpr int kSpinSound = 4;

  float spinSpeedThresh = 360;
  float spinSpeedRatio = 0.1f;
  float spinSpeed = 0;
  float yAngle = 0;
  tv::Ref<tv::GameObject> wireParent_Obj;
  tv::Ref<WIres_parent> wireParent_script;
  std::vector<tv::Ref<tv::GameObject>> children;
  std::vector<tv::Ref<tv::GameObject>> audioFiles;
  tv::Ref<tv::AudioSource> whoosh1, whoosh2, whoosh3, whoosh4, total;
  float audioCoolOff = 100;
  float prevSpinSpeed = 0;
  int pastFrames = 0;
  RewindHistory<float> pastSpinSpeed, pastYAngle, pastAudioTime, pastAudioCoolOff;
  bool recalling = false;
  tv::Ref<Input_script> camInputScript;

  void ResetPastFrames() override;
  void InitiateRecall(int frameNum) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::FirstTagged("Centrifuge"),
            RewindPlaces(50, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan})};
  }

  void start() override;
  void update() override;
  void fixedUpdate() override;
};
