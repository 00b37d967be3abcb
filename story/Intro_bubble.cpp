/*
 * Moves a bubble upward at its own random speed and, once it passes the upper height, puts it back
 * at the lower one on a new point of the circle.
 */
#include "story/Intro_bubble.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Intro_bubble) {
  r.field("start", &Intro_bubble::start_);
  r.field("end", &Intro_bubble::end);
}

void Intro_bubble::PickAngle() {
  // Taking x and z from one angle keeps the point on the radius of 0.66: a quarter turn gives x
  // 0.66 and z about 0.
  const float a = engine().random().range(0.0f, 0.9999999f) * 2 * tv::kPi;
  x = 0.66f * std::sin(a);
  z = 0.66f * std::cos(a);
}

void Intro_bubble::start() {
  tv::Random& rng = engine().random();
  speed = rng.range(2.0f, 8.0f);
  PickAngle();
  const float s = rng.range(0.0f, 0.9999999f) * 0.1f;
  transform()->setLocalScale(tv::Vec3(s, s, s));
  // A random first height keeps bubbles that start together from rising in one layer.
  transform()->setLocalPosition(tv::Vec3(x, rng.range(start_, end), z));
}

void Intro_bubble::update() {
  tv::Vec3 p = transform()->localPosition();
  p.y += speed * engine().time().deltaTime();
  if (p.y > end) {
    PickAngle();
    p = tv::Vec3(x, start_, z);
  }
  transform()->setLocalPosition(p);
}
