#pragma once
// A short-hand projectile of the boss's emitter: flies along its direction, kills on contact,
// and returns to the emitter's axis 50 units out; at rest it parks itself, inactive.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class WheelyBoss_script;

class shortHand_script : public tv::Behaviour {
 public:
  static constexpr float distanceThresh = 50;
  tv::Vec3 moveDir{0};  // per physics step; zero at rest
  bool launchReady = true;
  tv::Ref<WheelyBoss_script> bossScript;
  tv::Transform* emitterParent = nullptr;
  tv::Ref<tv::GameObject> emitterObj;  // keeps emitterParent honest once the emitter is gone
  float distanceFromParent = 0;

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const tv::Collision& c) override;
};
