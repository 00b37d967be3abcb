/*
 * Eases a canvas element between its starting pose and one three times as large and half a unit
 * higher. start() records both poses, and update() moves part of the remaining way towards one of
 * them each frame, so the motion slows as it arrives.
 */
#include "hacking/Terminal_Canvas_Elements.h"

#include "core/CameraControl.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Terminal_Canvas_Elements) {}

void Terminal_Canvas_Elements::start() {
  origScale = transform()->localScale();
  zoomedScale = origScale * 3.0f;
  origPos = transform()->localPosition();
  zoomedPos = origPos + tv::Vec3(0, 0.5f, 0);
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camControl = cam->getComponent<CameraControl>();
}

void Terminal_Canvas_Elements::update() {
  // Real time: the overview is looked at while time may stand still.
  const float t = engine().time().unscaledDeltaTime() * speedMultiplier;
  // With no camera control found, the element keeps to its starting pose.
  const bool follow = !camControl || camControl->followPlayer;
  tv::Transform* tr = transform();
  tr->setLocalScale(tv::math::lerp(tr->localScale(), follow ? origScale : zoomedScale, t));
  tr->setLocalPosition(tv::math::lerp(tr->localPosition(), follow ? origPos : zoomedPos, t));
}
