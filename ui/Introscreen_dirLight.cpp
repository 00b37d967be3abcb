/*
 * Lets the object's x and y angles wander at random speed between limits, starting from a random
 * pair.
 */
#include "ui/Introscreen_dirLight.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Introscreen_dirLight) {}

void Introscreen_dirLight::start() {
  tv::Random& rnd = engine().random();
  x = static_cast<float>(rnd.range(40, 90));
  y = static_cast<float>(rnd.range(-90, 90));
}

void Introscreen_dirLight::update() {
  // The flag holds until the opposite limit is crossed: past 90, x falls until it is below 40. A
  // limit can be overshot by one step.
  if (x > 90) xFlip = true;
  if (x < 40) xFlip = false;
  if (y > 90) yFlip = true;
  if (y < -90) yFlip = false;
  tv::Random& rnd = engine().random();
  const float most = engine().time().deltaTime() * speed;
  const float dx = rnd.range(0.0f, most), dy = rnd.range(0.0f, most);
  x += xFlip ? -dx : dx;
  y += yFlip ? -dy : dy;
  transform()->setEulerAngles({x, y, 0});
}
