#pragma once
// The prologue folder: slow motion while the dots drift and gather, then the hand-over to play.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Input_script;

class start_script : public tv::Behaviour {
 public:
  static constexpr float kSlowMotion = 0.1f;
  tv::Ref<tv::GameObject> startCam, playableFolder;
  tv::Vec3 originalPosCam{0}, originalRotation{0};
  tv::Vec3 randPos{0};
  float randSize = 0.2f;

  void start() override;
  void onDisable() override;
  // Time back to normal, the playable level shown, the prologue marked as seen and hidden.
  void BackToReality();

 private:
  // Tells the level's input hub that the prologue holds the time scale (or no longer does).
  void holdTime(bool on);
  tv::Ref<Input_script> hub_;
};
