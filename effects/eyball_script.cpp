/*
 * Varies the speed of an animator found on this object or above it, at random intervals of 1 to 3
 * seconds. Separately, EyeRoll turns the eye to one of the listed angles when it is run.
 */
#include "effects/eyball_script.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(eyball_script) { r.field("eyeAngles", &eyball_script::eyeAngles); }

void eyball_script::start() {
  timeThresh = engine().random().range(1.0f, 3.0f);
  anim = gameObject()->getComponentInParent<tv::Animator>();
}

void eyball_script::update() {
  if (idle.missing(*this, anim != nullptr, "eyball_script", "animator")) return;
  timer += engine().time().deltaTime();
  if (timer > timeThresh) {
    timer = 0;
    timeThresh = engine().random().range(1.0f, 3.0f);
    anim->speed = engine().random().range(0.3f, 1.0f);
  }
}

tv::Routine eyball_script::EyeRoll() {
  if (eyeAngles.empty()) co_return;
  // The empty check above keeps size() - 1 from wrapping round. Rounding gives the first and last
  // entries half the chance of the inner ones when there are three or more.
  const float pick = engine().random().range(0.0f, static_cast<float>(eyeAngles.size() - 1));
  const tv::Vec3 target = eyeAngles[static_cast<size_t>(std::nearbyint(pick))];
  for (int i = 0; i <= 100; ++i) {
    // Blends from the current angles, not the starting ones, so the steps compound: about half the
    // turn is done by i = 11, and i = 100 lands on the target.
    transform()->setLocalEulerAngles(tv::math::lerp(transform()->localEulerAngles(), target, i * 0.01f));
    co_await tv::wait::fixedStep();
  }
}
