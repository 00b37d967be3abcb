#pragma once
// Brightness and contrast of the whole picture, drawn through the engine's material effect.
#include <string>

#include "engine/render/ImageEffects.h"

class BrightnessEffect : public tv::MaterialEffect {
 public:
  float _Brightness = 1;
  float _Contrast = 1;
  std::string shader = "ImageEffects/BrightnessContrast";

  void awake() override;
  void onRenderImage(tv::Camera&) override;
  void SetBrightness(float v) { _Brightness = v; }
  void SetContrast(float v) { _Contrast = v; }
};
