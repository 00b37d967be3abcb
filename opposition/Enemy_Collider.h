#pragma once
// The cone trigger of a robot or a drone: notes while the avatar is inside it. Drones read it;
// robots only move and size it with their state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Enemy_Collider : public tv::Behaviour {
 public:
  // Seconds a contact keeps playerCollide up without a fresh one.
  static constexpr float kContactHold = 0.5f;
  // Cone triggers live on a layer of their own that meets the avatar's layer only: the cones are
  // large and overlap walls, floors and each other, which would cost contacts nobody reads.
  static constexpr int kConeLayer = 14;
  static constexpr int kAvatarLayer = 11;

  // The avatar touched the trigger within the last half second and has not left it.
  bool playerCollide = false;
  tv::Vec3 playerLastLocation{0};
  tv::Ref<tv::GameObject> player;

  void Reset() { playerCollide = false; }

  void awake() override;
  void start() override;
  void onTriggerEnter(tv::Collider& other) override { touched(other); }
  void onTriggerStay(tv::Collider& other) override { touched(other); }
  void onTriggerExit(tv::Collider& other) override;

 private:
  static tv::GameObject* playerOf(tv::Collider& other);
  void touched(tv::Collider& other);
  tv::Routine holdContact();
};
