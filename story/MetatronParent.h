#pragma once
// The prologue's conductor: holding the screen (or waiting) gathers the dots into their ring and
// grows the lines; then the camera rises, the avatar's copy rises after it, the picture sinks
// into the grey ramp and the prologue hands over to play.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
class GrayscaleEffect;
}  // namespace tv
class metatron;
class start_script;

class MetatronParent : public tv::Behaviour {
 public:
  static constexpr float kCameraTop = 7.81f;
  static constexpr float kCloneTop = 24;

  float dotPosLerpValue = 0, lineLengthLerpValue = 0;
  float transitionMultiplier = 1;
  tv::Ref<tv::AudioSource> phase1, phase2, phase2_extra, phase3;
  std::vector<tv::Ref<metatron>> metatron_scripts;
  tv::Ref<tv::GameObject> clone, camera;
  bool moveCamera = false, moveClone = false;
  float grayscaleCounter = 0;
  tv::Ref<tv::GrayscaleEffect> camGrayScale_component;
  tv::Ref<start_script> parentStartScript;
  bool mouseClicked = false;
  float idleTimer = 0;

  void start() override;
  void update() override;
};
