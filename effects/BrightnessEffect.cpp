/*
 * Copies its two settings into the material at each render, so a changed value shows in the next
 * picture.
 */
#include "effects/BrightnessEffect.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(BrightnessEffect) {
  r.field("_Brightness", &BrightnessEffect::_Brightness);
  r.field("_Contrast", &BrightnessEffect::_Contrast);
  r.field("shader", &BrightnessEffect::shader);
  r.method("SetBrightness", &BrightnessEffect::SetBrightness);
  r.method("SetContrast", &BrightnessEffect::SetContrast);
}

void BrightnessEffect::awake() {
  // An existing material is kept; the shader name matters only when one is made here.
  if (!material) material = std::make_shared<tv::Material>(shader);
}

void BrightnessEffect::onRenderImage(tv::Camera&) {
  material->setFloat("_Brightness", _Brightness);
  material->setFloat("_Contrast", _Contrast);
}
