/*
 * Bends a chain of parent joints so that the object holding the solver reaches toward a target,
 * turning one joint at a time over several passes. Waking records the joints' resting rotations,
 * enabling signs the solver in with the animation service, and solve() measures turn limits
 * against those rotations. Both walks start at the end's parent and go upward, so rest_, joints
 * and angleLimits share one index.
 */
#include "engine/anim/IKSolver.h"

#include <algorithm>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"

namespace tv {

IKSolver::~IKSolver() {
  if (registeredWith) registeredWith->remove(this);
}

void IKSolver::awake() {
  rest_.clear();
  Transform* t = transform()->parent();
  for (int i = 0; i < chainLength && t; ++i, t = t->parent()) rest_.push_back(t->localRotation());
}

void IKSolver::onEnable() {
  if (AnimationService* s = AnimationService::of(engine())) s->add(this);
}

void IKSolver::onDisable() {
  if (registeredWith) registeredWith->remove(this);
}

void IKSolver::solve() {
  GameObject* goal = target.get();
  if (!goal || weight <= 0) return;
  Transform* end = transform();
  const Vec3 aim = goal->transform().position();
  std::vector<Transform*> joints;
  for (Transform* t = end->parent(); t && static_cast<int>(joints.size()) < chainLength; t = t->parent())
    joints.push_back(t);
  if (joints.empty()) return;
  for (int it = 0; it < std::max(1, iterations); ++it) {
    // Tested before each pass, so a chain already within tolerance keeps its pose.
    if (math::distance(end->position(), aim) <= tolerance) break;
    for (size_t j = 0; j < joints.size(); ++j) {
      Transform* joint = joints[j];
      Vec3 pivot = joint->position();
      Vec3 toEnd = math::normalizeSafe(end->position() - pivot);
      Vec3 toAim = math::normalizeSafe(aim - pivot);
      // With the end or the target on the pivot there is no direction to turn from or to.
      if (toEnd == Vec3(0) || toAim == Vec3(0)) continue;
      Quat turn = math::fromToRotation(toEnd, toAim);
      if (weight < 1) turn = glm::slerp(Quat(1, 0, 0, 0), turn, weight);
      joint->setRotation(turn * joint->rotation());
      // Keep the joint within its limit around its resting pose.
      float limit = j < angleLimits.size() ? angleLimits[j] : 0;
      // Joints without a recorded rest pose, as when chainLength grew after waking, turn freely.
      // With a limit of 30 and a turn of 90, the slerp keeps 30/90, a third of it.
      if (limit > 0 && j < rest_.size()) {
        Quat rel = glm::inverse(rest_[j]) * joint->localRotation();
        float a = math::angle(Quat(1, 0, 0, 0), rel);
        if (a > limit) joint->setLocalRotation(rest_[j] * glm::slerp(Quat(1, 0, 0, 0), rel, limit / a));
      }
    }
  }
}

}  // namespace tv
