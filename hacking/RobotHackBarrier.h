#pragma once
// A barrier that stays shut until its robot is hacked, then opens for good: the door behaviour
// comes on, the collider lets the avatar through, the lock spins and a trail of arrows shows.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class enemySc;
class doorScript;
namespace tv {
class BoxCollider;
class Material;
class MeshRenderer;
}  // namespace tv

class RobotHackBarrier : public tv::Behaviour {
 public:
  tv::Ref<enemySc> enemy_script;
  tv::Ref<doorScript> doorScript_comp;
  tv::Ref<tv::BoxCollider> boxCol;
  std::vector<tv::Ref<tv::MeshRenderer>> lockMRs;
  std::shared_ptr<tv::Material> unlockMat;
  tv::Ref<tv::GameObject> pipeParent;
  tv::Ref<tv::GameObject> arrow_group_robotBarrier;
  bool unlocked = false;

  void start() override;
  void update() override;

 private:
  tv::Routine spinLock();
};
