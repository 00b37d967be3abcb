/*
 * Walks an agent between the children of targetsFolder. start() gathers them and picks the first;
 * each update() sets the animation rate, lets PatrolMode() time the stay, choose the next target
 * and drive the agent, then sets the walk flag. targetNum is a usable index only while targets is
 * not empty, so that is tested before each use.
 */
#include "story/policeMan_script.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "story/policeMan_animation_script.h"

TOVIKA_COMPONENT(policeMan_script) { r.field("targetsFolder", &policeMan_script::targetsFolder); }

void policeMan_script::start() {
  tv::Engine& e = engine();
  anim = gameObject()->getComponentInChildren<tv::Animator>();
  agent = getComponent<tv::NavMeshAgent>();
  popoAnim_script = gameObject()->getComponentInChildren<policeMan_animation_script>();
  player = e.findWithTag("Player");
  targets.clear();
  if (tv::GameObject* f = targetsFolder.get())
    for (int i = 0; i < f->transform().childCount(); ++i) targets.push_back(f->transform().child(i)->gameObject());
  if (targets.empty()) e.log().warn("policeMan_script " + gameObject()->name + ": no targets; it stands");
  SelectNewTarget();
}

void policeMan_script::SelectNewTarget() {
  if (targets.empty()) return;
  // The upper bound is exclusive: three targets give 0 to 2. The draw may repeat the current
  // index.
  targetNum = engine().random().range(0, static_cast<int>(targets.size()));
}

void policeMan_script::update() {
  // Runs before PatrolMode() sets the speed, so it uses the previous value; 15 plays at the normal
  // rate.
  if (anim && agent) anim->speed = agent->speed / 15;
  PatrolMode();
  UpdateAnimationState();
}

void policeMan_script::PatrolMode() {
  if (targets.empty() || !agent) return;
  tv::GameObject* target = targets[static_cast<size_t>(targetNum)].get();
  if (!target) return;
  distanceToTarget = tv::math::distance(transform()->position(), target->transform().position());
  // The timer only grows inside the circle and is kept outside it: brushing a target's circle
  // counts toward leaving it.
  if (distanceToTarget < targetDistThresh) {
    atTarget_timer += engine().time().deltaTime();
    if (atTarget_timer > targetTimerThresh) {
      SelectNewTarget();
      atTarget_timer = 0;
      // Fetched again because targetNum has changed; otherwise the old target would be set as
      // destination below.
      target = targets[static_cast<size_t>(targetNum)].get();
      if (!target) return;
    }
  }
  agent->setDestination(target->transform().position());
  // Without the animation script the factor is 1 and the speed stays 25.
  agent->speed = agentInitSpeed * (popoAnim_script ? popoAnim_script->walk_multiplier : 1.0f);
}

void policeMan_script::UpdateAnimationState() {
  // Tests actual movement, not the distance left, so an officer who is held up stops walking too.
  if (anim && agent) anim->setBool("walk", glm::length(agent->velocity()) > 0);
}
