/*
 * Slides a figure along local z; the default speed becomes 0.034 in start(), about 29 seconds a
 * lap.
 */
#include "story/Conveyor_cop.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Conveyor_cop) {
  r.field("lerpVal", &Conveyor_cop::lerpVal);
  r.field("speed", &Conveyor_cop::speed);
}

void Conveyor_cop::start() {
  speed *= 4;
  startPos = tv::Vec3(0, 0.7f, -0.4718f);
  endPos = tv::Vec3(0, 0.7f, 0.5267f);
}

void Conveyor_cop::update() {
  lerpVal += engine().time().deltaTime() * speed;
  // Subtracting keeps the overshoot: 1.02 continues at 0.02.
  if (lerpVal > 1) lerpVal -= 1;
  transform()->setLocalPosition(tv::math::lerp(startPos, endPos, lerpVal));
}
