/*
 * Turns movement calls into a state number for the animator, with playback speed scaled to the
 * agent's speed while moving; death and revival play their clips directly. With no animator found,
 * these calls do nothing.
 */
#include "core/Player_Animator.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Player_Animator) {}

void Player_Animator::awake() {
  anim = getComponent<tv::Animator>();
  walkAnimRatio = 0.18f;
  crouchAnimRatio = 0.25f;
  // Sets a speed of 0.25 and the leading foot first, because the idle call changes only the state.
  CrouchingAnim(1);
  CrouchingIdleAnim();
}

// At 0.2 the slot is 0 and the result true, at 0.5 it is 1 and false, at 0.7 it is 2 and true
// again. The time is not wrapped to one cycle here.
bool Player_Animator::CrouchWalkRight(float normalizedTime) {
  const long long slot = static_cast<long long>(std::floor(normalizedTime / kLeadSwitch));
  return slot % 2 == 0;
}

void Player_Animator::IdleAnim() {
  if (tv::Animator* a = anim.get()) a->setInt("state", 0);
}

void Player_Animator::WalkAnim(float velocityMagnitude) {
  tv::Animator* a = anim.get();
  if (!a) return;
  a->setInt("state", 1);
  a->speed = walkAnimRatio * velocityMagnitude;
}

void Player_Animator::CrouchingAnim(float velocityMagnitude) {
  tv::Animator* a = anim.get();
  if (!a) return;
  a->setInt("state", 2);
  a->speed = crouchAnimRatio * velocityMagnitude;
  a->setBool("crouchWalkRight", CrouchWalkRight(a->getCurrentAnimatorStateInfo(0).normalizedTime));
}

void Player_Animator::CrouchingIdleAnim() {
  if (tv::Animator* a = anim.get()) a->setInt("state", 3);
}

void Player_Animator::Death() {
  if (tv::Animator* a = anim.get()) a->play("dying");
}

void Player_Animator::Reborn() {
  if (tv::Animator* a = anim.get()) a->play("crouch_idle");
}
