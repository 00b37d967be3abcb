#pragma once
// The fist box of a wheeled-boss hand: a large box that exists only while the boss punches and
// throws the avatar away from the boss.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WheelyBoss_script;
namespace tv {
class BoxCollider;
}

class Wheely_boss_hand_collider : public tv::Behaviour {
 public:
  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<WheelyBoss_script> boss_script;

  void start() override;
  void update() override;
  void onCollisionEnter(const tv::Collision& c) override;

 private:
  void hit(tv::GameObject* other);
};
