/*
 * Keeps the colour the image had at awake, so unpausing gives back that tint after the pause has
 * overwritten it with the invisible one. Without an image both setters do nothing.
 */
#include "ui/Pause_Opacity.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Pause_Opacity) {}

void Pause_Opacity::awake() {
  img = getComponent<tv::Image>();
  if (img) originalColor = img->color;
  tv::Transform* parent = transform()->parent();
  is_joystickElement = parent && tv::format::contains(parent->gameObject()->name, "MobileSingleStickControl");
}

void Pause_Opacity::Set_PauseColor() {
  if (img) img->color = invisibleColor;
}

void Pause_Opacity::Set_UnPauseColor() {
  if (img) img->color = originalColor;
}
