/*
 * Turns a running phase into a tilt each frame: sine of the phase times the range. A range of 0
 * therefore holds the swing level while the phase keeps running. The creak comes from an audio
 * source on this object or above it, and both uses of it allow for none.
 */
#include "effects/SwingScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SwingScript) {
  r.field("swingSpeed", &SwingScript::swingSpeed);
  r.field("range", &SwingScript::range);
}

void SwingScript::start() {
  tv::Random& rng = engine().random();
  // value() may reach 1; one full turn is the same swing.
  sinVal = std::fmod(rng.value(), 1.0f) * 2 * tv::kPi;
  asource = gameObject()->getComponentInParent<tv::AudioSource>();
  if (asource && asource->clip) asource->setTime(rng.range(0.0f, asource->clip->length()));
}

void SwingScript::update() {
  sinVal += engine().time().deltaTime() * swingSpeed;
  // Restarting at 0 drops the overshoot, at most one frame's step, where the sine is close to 0
  // anyway.
  if (sinVal >= 2 * tv::kPi) sinVal = 0;
  transform()->setLocalEulerAngles(tv::Vec3(std::sin(sinVal) * range, 0, 0));
}

void SwingScript::StopSound() {
  if (asource) asource->stop();
}

tv::Routine SwingScript::Capture_Shots() {
  while (sinVal < 2 * tv::kPi) {
    sinVal += swingSpeed / 30;
    transform()->setLocalEulerAngles(tv::Vec3(std::sin(sinVal) * 30, 0, 0));
    co_await tv::wait::seconds(1.0f / 30);
  }
}
