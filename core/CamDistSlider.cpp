/*
 * Places the camera object every frame, 0.28 below its parent's origin and back by the slider's
 * value: 5 gives (0, -0.28, -5).
 */
#include "core/CamDistSlider.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(CamDistSlider) {
  r.field("slider", &CamDistSlider::slider);
  r.field("camTrans", &CamDistSlider::camTrans);
}

void CamDistSlider::update() {
  if (!slider || !camTrans) return;
  tv::Transform* camTrans = &this->camTrans->transform();
  camTrans->setLocalPosition(tv::Vec3(0, -0.28f, -slider->value()));
}
