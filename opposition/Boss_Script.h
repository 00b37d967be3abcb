#pragma once
// The chase boss: runs at the avatar across the memory level, faster when it has fallen behind,
// and hands its state to every hand below it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "opposition/HandState.h"

class Boss_HandMovements;

class Boss_Script : public tv::Behaviour {
 public:
  HandState myHandState = HandState::Chasing;
  tv::Ref<tv::GameObject> player;
  tv::Vec3 directionToPlayer{0};
  float speed = 4;
  float spinSpeed = 90;  // degrees per second while waving
  float angle = 0;
  std::vector<tv::Ref<Boss_HandMovements>> hand_scripts;

  void start() override;
  void update() override;
};
