/*
 * Chooses between walking, running and rest by comparing this frame's position with the last one.
 * The CubeMover is looked up among the parents, and without it movement always shows as walking.
 */
#include "core/girl_animation_only.h"

#include "core/CubeMover.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(girl_animation_only) { r.field("animationName", &girl_animation_only::animationName); }

void girl_animation_only::start() {
  anim = gameObject()->getComponentInChildren<tv::Animator>(true);
  cubeMover = gameObject()->getComponentInParent<CubeMover>();
  // Seeded here so the first update() does not mistake the starting position for a move.
  prevPosition = transform()->position();
  if (anim) anim->setBool(animationName, true);
}

void girl_animation_only::update() {
  tv::Animator* a = anim.get();
  const tv::Vec3 now = transform()->position();
  const bool moved = now != prevPosition;
  prevPosition = now;
  if (!a) return;
  const bool running = moved && cubeMover && cubeMover->detected;
  a->setBool("running", running);
  a->setBool("walking", moved && !running);
}
