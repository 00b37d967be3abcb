#pragma once
// An officer pacing the memory street between its targets: it stands a little over 2 s near
// each one, then heads for another picked at random.
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Animator;
class NavMeshAgent;
}  // namespace tv
class policeMan_animation_script;

class policeMan_script : public tv::Behaviour {
 public:
  static constexpr float targetDistThresh = 5, targetTimerThresh = 2, agentInitSpeed = 25;

  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<policeMan_animation_script> popoAnim_script;
  tv::Ref<tv::GameObject> player;
  tv::Ref<tv::GameObject> targetsFolder;
  std::vector<tv::Ref<tv::GameObject>> targets;
  int targetNum = 0;
  float distanceToTarget = 0;
  float atTarget_timer = 0;

  void PatrolMode();
  void SelectNewTarget();
  void UpdateAnimationState();

  void start() override;
  void update() override;
};
