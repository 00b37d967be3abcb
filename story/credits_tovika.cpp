/*
 * Steers the credits figure: the agent supplies path and speed, while this code turns the figure
 * and sets its animation.
 */
#include "story/credits_tovika.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(credits_tovika) { r.field("target_obj", &credits_tovika::target_obj); }

void credits_tovika::awake() {
  agent = gameObject()->getComponent<tv::NavMeshAgent>();
  if (agent) {
    // Keeps the agent from moving or turning the transform itself.
    agent->updatePosition = false;
    agent->updateRotation = false;
  }
  anim = gameObject()->getComponentInChildren<tv::Animator>(true);
  if (anim) anim->setBool("ending", true);
}

void credits_tovika::update() {
  if (!agent || !anim) return;
  // An agent speed of 2.5 plays the clip at normal pace, 5 at double.
  anim->speed = agent->speed / 2.5f;
  const bool walking = agent->remainingDistance() > distThreshold;
  if (walking) {
    tv::Vec3 corner = agent->steeringTarget();  // the first corner past where the figure stands
    // Levelled to the figure's own height so that it does not tilt; a corner at its own position
    // gives no direction and is skipped.
    corner.y = transform()->position().y;
    if (tv::math::distance(corner, transform()->position()) > 1e-4f) transform()->lookAt(corner);
  }
  if (target_obj) agent->setDestination(target_obj->transform().position());
  anim->setBool("walk", walking);
}
