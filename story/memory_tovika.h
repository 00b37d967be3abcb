#pragma once
// A copy of the main character wandering the memory street: its agent only plans, its walk clip
// carries it, and its arms and spine snap into random poses at random moments.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
}  // namespace tv
class CubeMover;

class memory_tovika : public tv::Behaviour {
 public:
  static constexpr float distThreshold = 0.1f;
  static constexpr int kPoints = 10;

  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::GameObject> r_1, r_2, r_3, l_1, l_2, l_3;
  tv::Ref<tv::GameObject> spine0, spine1, spine2, neck;
  tv::Ref<tv::GameObject> targets_obj;
  std::vector<tv::Vec3> targets;  // the wander points: up to ten children of targets_obj
  tv::Ref<tv::CapsuleCollider> col;
  bool playerFound = false;
  tv::Ref<CubeMover> player_script;
  std::vector<tv::Ref<memory_tovika>> memory_tovika_scripts;

  tv::Vec3 GetRangedAngle(float x1, float x2, float y1, float y2, float z1, float z2);
  tv::Routine RandomizeArmAngle();
  tv::Routine RandomizeSpineAngle();
  void SetPosition();
  void SetPlayerDest();
  tv::Routine Reset();

  void start() override;
  void update() override;

 private:
  tv::Vec3 randomPoint();
};
