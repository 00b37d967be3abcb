/*
 * Turns the light about its x axis by ten times speed in degrees per second: 50 once start() has
 * run, 50000 after Activate_RedLight(), which also colours it red.
 */
#include "story/Conveyor_Light.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Conveyor_Light) { r.field("angle", &Conveyor_Light::angle); }

void Conveyor_Light::start() {
  speed = 5;
  lightComp = gameObject()->getComponent<tv::Light>();
}

void Conveyor_Light::update() {
  transform()->setLocalEulerAngles(tv::Vec3(angle, -45, 0));
  noLight = true;
  angle += 10 * speed * engine().time().deltaTime();
  if (angle > 360) angle -= 360;
}

void Conveyor_Light::Activate_RedLight() {
  speed = 5000;
  if (lightComp) lightComp->color = tv::Color(1, 0, 0, 1);
}
