/*
 * Pointer events only set a flag; update moves the circle's alpha towards the matching end each
 * frame, so a fade reversed halfway goes on from where it stands.
 */
#include "ui/ButtonHover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(ButtonHover) {
  r.field("circle", &ButtonHover::circle);
  r.field("maxOpacity", &ButtonHover::maxOpacity);
  r.field("speed", &ButtonHover::speed);
}

void ButtonHover::onEnable() {
  circleVisible = false;
  if (circle) circle->color = tv::Color(1, 1, 1, 0);
}

void ButtonHover::update() {
  if (!circle) return;
  // Alpha changes by speed per second: at speed 1 the way to 0.25 takes a quarter of a second.
  const float dt = engine().time().deltaTime() * speed;
  const float a = std::clamp(circle->color.a + (circleVisible ? dt : -dt), 0.0f, maxOpacity);
  circle->color = tv::Color(1, 1, 1, a);
}

void ButtonHover::onPointerEnter(const tv::PointerEvent&) { circleVisible = true; }
void ButtonHover::onPointerExit(const tv::PointerEvent&) { circleVisible = false; }
void ButtonHover::onPointerDown(const tv::PointerEvent&) { circleVisible = true; }
