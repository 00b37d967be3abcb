#pragma once
// A rag doll tumbling out of the sky for ever: respawned above when it falls below -20, kicked
// whenever it comes to rest.
#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

class RagDollClone : public tv::Behaviour {
 public:
  float forceRange = 10;

  void start() override;
  void update() override;
  void SetRandomPosition();
  void ApplyRandomForce(float amountX, float amountY, float amountZ);

 private:
  tv::RigidBody* rbd = nullptr;
  decor::IdleNotice idle;
};
