#pragma once
// The glitch screen effect on the main camera: at random it flips bands of the picture, shifts
// it through the displacement texture and smears it sideways, more often and more strongly the
// higher `intensity` (0 is calm). Glitch bursts and story scenes switch it on and drive it.
#include "engine/render/ImageEffects.h"

class GlitchEffect : public tv::GlitchPass {
 public:
  // `intensity` and `displacementMap` ("_DispTex") come from the pass.
  float glitchup = 0, glitchdown = 0, flicker = 0;
  float glitchupTime = 0.05f, glitchdownTime = 0.05f;
  float flickerTime = 0.5f;

  // Each time the camera draws: new random flips, smear and displacement for the pass.
  void onRenderImage(tv::Camera& cam) override;
};
