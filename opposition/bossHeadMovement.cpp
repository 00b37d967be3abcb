/*
 * Puts the joint at one of two fixed heights after each wait, then draws a new wait of up to one
 * second.
 */
#include "opposition/bossHeadMovement.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(bossHeadMovement) { r.field("joint7", &bossHeadMovement::joint7); }

void bossHeadMovement::start() {
  start_ = tv::Vec3(-1.258349f, 0.12291f, -1.34792f);
  end_ = tv::Vec3(-1.258349f, -0.55f, -1.34792f);
  timerLimit = 1;
}

void bossHeadMovement::update() {
  tv::Engine& e = engine();
  timer += e.time().deltaTime();
  if (timer <= timerLimit) return;
  e.log().info("hi");
  timer = 0;
  timerLimit = e.random().range(0.0f, 1.0f);
  // The same height may be drawn again, so the head sometimes stays put.
  if (tv::GameObject* j = joint7.get())
    j->transform().setLocalPosition(e.random().range(0.0f, 1.0f) < 0.5f ? start_ : end_);
}
