#pragma once
// The body pivot's animator under the avatar model: leans and crouches by the int "state"
// (0 idle, 1 run, 2 sneak, 3 crouched still) and plays "dying" and "crouch_idle" directly.
// CubeMover calls it every physics step; it never touches the limbs, which the model's own
// animator (baby_tovika_animation) poses, so the two never fight over a state.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Animator;
}

class Player_Animator : public tv::Behaviour {
 public:
  // Shared by every avatar: animator speed per unit of agent speed.
  static inline float walkAnimRatio = 0.18f;
  static inline float crouchAnimRatio = 0.25f;
  // Share of the sneak cycle after which the leading foot changes.
  static constexpr float kLeadSwitch = 0.34f;

  tv::Ref<tv::Animator> anim;

  void IdleAnim();
  void WalkAnim(float velocityMagnitude);
  void CrouchingAnim(float velocityMagnitude);
  void CrouchingIdleAnim();
  void Death();
  void Reborn();

  // The leading foot for a normalized time of the sneak cycle: floor(t / 0.34) even.
  static bool CrouchWalkRight(float normalizedTime);

  void awake() override;
};
