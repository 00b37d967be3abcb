#pragma once
// Drives the avatar model's animator. The avatar calls it every physics step; the animator
// states come with the avatar's look.
#include "engine/core/Component.h"

class Player_Animator : public tv::Behaviour {
 public:
  void WalkAnim(float) {}
  void CrouchingAnim(float) {}
  void CrouchingIdleAnim() {}
  void Death() {}
  void Reborn() {}
};
