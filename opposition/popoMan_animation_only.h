#pragma once
// The police model's walk follows the robot it rides: the agent's speed sets the pace, standing
// still slows it to a shuffle, a hacked robot's rider marches on the spot.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class enemySc;
namespace tv {
class Animator;
class NavMeshAgent;
}  // namespace tv

class popoMan_animation_only : public tv::Behaviour {
 public:
  tv::Ref<tv::Animator> anim;
  std::string animationName = "walk";
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<enemySc> parent_script;
  tv::Vec3 currentPos{0}, pastPos{0};

  void start() override;
  void update() override;
};
