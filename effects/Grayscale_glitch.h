#pragma once
// Drifts the camera's grey ramp back and forth while switched on, and (once activated) swaps
// the ramp texture every two seconds. Switching it off leaves the effect as it stands.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/ImageEffects.h"

class Grayscale_glitch : public tv::Behaviour {
 public:
  std::vector<std::shared_ptr<tv::Texture>> textures;  // ramp choices
  float speed = 1;                                     // phase per second
  float rampOffsetValue = 0;

  void start() override;
  void update() override;
  void Activate();
  void Deactivate();
  tv::Routine ApplyGlitch();

 private:
  tv::GrayscaleEffect* grayscale_comp = nullptr;
  bool warnedNoRamps = false;
};
