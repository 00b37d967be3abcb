/*
 * Overwrites the camera object's whole rotation every frame: yaw is the slider's value in degrees,
 * pitch and roll are held at 0.
 */
#include "core/CamRotateSlider.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(CamRotateSlider) {
  r.field("slider", &CamRotateSlider::slider);
  r.field("camTrans", &CamRotateSlider::camTrans);
}

void CamRotateSlider::update() {
  if (!slider || !camTrans) return;
  tv::Transform* camTrans = &this->camTrans->transform();
  camTrans->setEulerAngles(tv::Vec3(0, slider->value(), 0));
}
