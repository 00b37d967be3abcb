#pragma once
// The tutorial jail: after a death at the first checkpoint the jail's robot stands still for two
// seconds while its body turns back to its start facing; and once the avatar has walked out of
// the jail's stretch the first checkpoint moves forward, so a death there no longer sends it back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
class enemySc;
namespace tv {
class NavMeshAgent;
}

class jail_scene_robot_angle_lock : public tv::Behaviour {
 public:
  static constexpr float kWindowMinX = -106.59f, kWindowMaxX = -50;
  static constexpr float kTurnSeconds = 2;

  tv::Ref<tv::GameObject> robotBod;
  tv::Ref<tv::GameObject> enemyBod;
  tv::Ref<enemySc> enemyScript;
  tv::Ref<tv::NavMeshAgent> enemyNav;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Transform* beginningCheckpoint_t = nullptr;
  tv::Vec3 playerPos_moveCheckpoint{0};
  bool wasDead = false;

  void start() override;
  void update() override;
  bool turning() const { return turning_; }

 private:
  tv::Routine turn();
  bool turning_ = false;
};
