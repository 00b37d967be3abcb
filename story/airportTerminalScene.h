#pragma once
// The airport walk: the character heads for its target; the first two-finger touch starts the
// camera closing in until its nearest distance holds it.
#include "engine/core/Component.h"

namespace tv {
class NavMeshAgent;
}
class Cam_input_HK;

class airportTerminalScene : public tv::Behaviour {
 public:
  tv::Ref<tv::NavMeshAgent> playerNavMesh;
  tv::Ref<tv::GameObject> playerTarget;
  tv::Ref<Cam_input_HK> camHK;
  bool zoom = false;

  void start() override;
  void update() override;
};
