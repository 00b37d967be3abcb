/*
 * Drives the walk animation from the rider's own movement between frames. start() finds the
 * animator, robot and agent and stores the first position; update() compares positions and sets
 * the animator's flag and speed, with a hacked robot taking precedence over both moving and
 * standing still.
 */
#include "opposition/popoMan_animation_only.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(popoMan_animation_only) {
  r.field("animationName", &popoMan_animation_only::animationName);
  r.field("agent", &popoMan_animation_only::agent);
}

void popoMan_animation_only::start() {
  anim = getComponent<tv::Animator>();
  if (tv::Animator* a = anim.get()) a->setBool(animationName, true);
  parent_script = gameObject()->getComponentInParent<enemySc>();
  if (!parent_script) engine().log().warn("popoMan_animation_only on " + gameObject()->name + ": no robot above it");
  // A rider placed from a template takes the agent of the robot it rides.
  if (!agent && parent_script) agent = parent_script->agent;
  pastPos = transform()->position();
}

void popoMan_animation_only::update() {
  tv::Animator* a = anim.get();
  currentPos = transform()->position();
  enemySc* robot = parent_script.get();
  if (a && robot && robot->hacked) {
    a->setBool(animationName, true);
    a->speed = 4;
  } else if (a) {
    tv::NavMeshAgent* ag = agent.get();
    a->speed = (ag ? ag->speed : 0) * 0.95f;
    // Exact comparison: the slightest movement counts as walking. An agent speed of 3.5 then gives
    // an animation speed of 3.325.
    if (currentPos == pastPos) {
      a->speed = 0.5f;
      a->setBool(animationName, false);
    } else {
      a->setBool(animationName, true);
    }
  }
  // Stored in the hacked case too, so the next comparison spans just one frame.
  pastPos = currentPos;
}
