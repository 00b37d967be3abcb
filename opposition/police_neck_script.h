#pragma once
// A police model riding a robot turns its head to the avatar the robot has caught.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class enemySc;

class police_neck_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player;
  tv::Ref<enemySc> enemy_sc;
  bool hookToEnemySc = true;
  tv::Vec3 playerHeadOffset{0, 1, 0};

  void start() override;
  void update() override;
};
