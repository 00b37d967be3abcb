#pragma once
// The credits scene's walking figure: its agent only plans the way to the target; the walk clip
// carries the figure along it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Animator;
class NavMeshAgent;
}  // namespace tv

class credits_tovika : public tv::Behaviour {
 public:
  static constexpr float distThreshold = 0.1f;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::GameObject> target_obj;

  void awake() override;
  void update() override;
};
