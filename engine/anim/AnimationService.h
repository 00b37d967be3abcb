#pragma once
// Advances the animators after the frame's updates (before lateUpdate), then bends the IK
// chains toward their targets.
#include <vector>

#include "engine/core/Service.h"

namespace tv {

class Engine;
class Animator;
class IKSolver;

class AnimationService : public Service {
 public:
  ~AnimationService() override;
  static AnimationService* of(Engine& engine);

  void afterUpdate(Engine& engine, float dt) override;

  void add(Animator* a);
  void remove(Animator* a);
  void add(IKSolver* s);
  void remove(IKSolver* s);
  const std::vector<Animator*>& animators() const { return animators_; }

 private:
  void adoptExisting(Engine& engine);
  bool adopted_ = false;
  std::vector<Animator*> animators_;
  std::vector<IKSolver*> solvers_;
};

}  // namespace tv
