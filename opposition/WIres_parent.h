#pragma once
// The power clock of a group of live wires (tag "Wires_parent"). The phase runs at half a radian a
// second of game time; the power swells, surges above the danger level for about 3.1 s of each
// 12.6 s cycle and ebbs. The hum on the same object follows the cycle and jumps to its loud part
// when the surge begins. It records phase and hum position every physics step for the rewind.
#include "core/RewindHistory.h"
#include "engine/core/Component.h"

class Input_script;
namespace tv {
class AudioSource;
}

class WIres_parent : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr float dangerousPowerLevel = 0.95f;
  static constexpr float kSurgeAudioMark = 4.43f;  // where the hum clip turns loud
  static constexpr float kHumFloor = 0.007f;       // at or below this power the hum is silent

  bool playerKilled = false;
  float powerLevel = 0;
  float wireIncrement = 0;
  float wireTime = 0;
  tv::Ref<tv::AudioSource> asource;
  bool synced = false;
  bool paused = false;
  float audioPos = 0;
  int pastFrames = 0;
  RewindHistory<float> pastWireTime, pastAudioPositions;
  bool recalling = false;
  tv::Ref<Input_script> camInputScript;

  // The power at phase t (radians, 0 to 2π).
  static float PowerAt(float t);

  void ResetPastFrames() override;
  void InitiateRecall(int frameNum) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Tagged("Wires_parent"),
            RewindPlaces(40, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan})};
  }

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
};
