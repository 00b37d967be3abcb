/*
 * Steps the registered animators and IK solvers once per afterUpdate, animators first, so that
 * solvers bend limbs the clips have already posed. A list entry and the component's registeredWith
 * change together, which makes a repeated add or remove harmless and lets either side unhook the
 * other when it dies.
 */
#include "engine/anim/AnimationService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/Engine.h"

namespace tv {

AnimationService::~AnimationService() {
  for (Animator* a : animators_) a->registeredWith = nullptr;
  for (IKSolver* s : solvers_) s->registeredWith = nullptr;
}

AnimationService* AnimationService::of(Engine& engine) { return engine.service<AnimationService>(); }

void AnimationService::add(Animator* a) {
  if (a->registeredWith == this) return;
  // Leaves the old service's list first, so one component is never stepped by two services.
  if (a->registeredWith) a->registeredWith->remove(a);
  a->registeredWith = this;
  animators_.push_back(a);
}

void AnimationService::remove(Animator* a) {
  if (a->registeredWith != this) return;
  std::erase(animators_, a);
  a->registeredWith = nullptr;
}

void AnimationService::add(IKSolver* s) {
  if (s->registeredWith == this) return;
  if (s->registeredWith) s->registeredWith->remove(s);
  s->registeredWith = this;
  solvers_.push_back(s);
}

void AnimationService::remove(IKSolver* s) {
  if (s->registeredWith != this) return;
  std::erase(solvers_, s);
  s->registeredWith = nullptr;
}

// Catches components that were enabled while of() still gave null; add() ignores those already
// listed.
void AnimationService::adoptExisting(Engine& engine) {
  adopted_ = true;
  engine.forEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (Animator* a : go->getComponents<Animator>())
      if (a->enabled()) add(a);
    for (IKSolver* s : go->getComponents<IKSolver>())
      if (s->enabled()) add(s);
  });
}

void AnimationService::afterUpdate(Engine& engine, float dt) {
  if (!adopted_) adoptExisting(engine);
  const float realDt = engine.time().unscaledDeltaTime();
  // A copy: a pose change never adds animators, but a destroyed one must not be visited.
  std::vector<Ref<Animator>> list(animators_.begin(), animators_.end());
  for (auto& r : list)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled())
      a->update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : dt);
  // Iterates over a copy, so a solver that unregisters during solve() does not upset the loop.
  for (IKSolver* s : std::vector<IKSolver*>(solvers_))
    if (s->isActiveAndEnabled()) s->solve();
}

}  // namespace tv
