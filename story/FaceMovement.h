#pragma once
// A chattering face: the mouth parts jump between shut and open every frame; the eyelids can blink.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace tv {
class AudioSource;
}

class FaceMovement : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> mouthLow, mouthHigh;
  tv::Vec3 mouthLow_def{0}, mouthLow_open{0}, mouthHigh_def{0}, mouthHigh_open{0};
  tv::Ref<tv::GameObject> eyeLHigh, eyeLLow, eyeRHigh, eyeRLow;
  float eyeHighOpenL = 0, eyeHighClosedL = 0, eyeLowOpenL = 0, eyeLowClosedL = 0;
  float eyeHighOpenR = 0, eyeHighClosedR = 0, eyeLowOpenR = 0, eyeLowClosedR = 0;
  tv::Ref<tv::AudioSource> aud;
  std::vector<float> spectrum = std::vector<float>(256);

  void start() override;
  void update() override;
  tv::Routine Blink();
  float GetAveragedVolume();

 private:
  // Its own stream: a decoration must not shift the draws the robots patrol by.
  tv::Random noise_{0xFACE};
};
