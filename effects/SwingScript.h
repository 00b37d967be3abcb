#pragma once
// A playground swing rocking about its x axis, its creak playing from a random point. The
// playground dream stills every swing by setting `range` to 0 and calling StopSound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class SwingScript : public tv::Behaviour {
 public:
  float swingSpeed = 2.33f;  // phase per second
  float range = 30;          // degrees either side

  void start() override;
  void update() override;
  void StopSound();
  // Steps a fixed 30-degree swing at 30 frames a second for one period (kept for filming).
  tv::Routine Capture_Shots();

  float phase() const { return sinVal; }

 private:
  float sinVal = 0;
  tv::AudioSource* asource = nullptr;
};
