/*
 * Passes the agent's state to the visuals once a frame: awake() caches the components, update()
 * sets the walking flag, and DrawPathAndDot() copies the path's corners to the line and moves the
 * marker. Without an agent nothing is updated; animator, line and marker are each optional.
 */
#include "story/girl_playerScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(girl_playerScript) {
  r.field("dest_sprite_obj", &girl_playerScript::dest_sprite_obj);
  r.field("dotHeight", &girl_playerScript::dotHeight);
}

void girl_playerScript::awake() {
  anim = gameObject()->getComponentInChildren<tv::Animator>();
  agent = getComponent<tv::NavMeshAgent>();
  lr = getComponent<tv::LineRenderer>();
}

void girl_playerScript::update() {
  tv::NavMeshAgent* a = agent.get();
  if (!a) return;
  // Compared with the agent's own stopping distance, so the walk ends where the agent halts.
  if (anim) anim->setBool("walking", a->remainingDistance() > a->stoppingDistance);
  DrawPathAndDot();
}

void girl_playerScript::DrawPathAndDot() {
  tv::NavMeshAgent* a = agent.get();
  if (!a) return;
  if (lr) lr->setPositions(a->path().corners);
  if (dest_sprite_obj) dest_sprite_obj->transform().setPosition(a->destination() + tv::Vec3(0, dotHeight, 0));
}
