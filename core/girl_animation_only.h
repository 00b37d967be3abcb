#pragma once
// A second character's animator: sets the bool named by `animationName` at its first frame,
// then "walking" or "running" (when the avatar is detected) while it moves, neither at rest.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CubeMover;
namespace tv {
class Animator;
}

class girl_animation_only : public tv::Behaviour {
 public:
  tv::Ref<tv::Animator> anim;
  std::string animationName = "walking";
  tv::Ref<CubeMover> cubeMover;
  tv::Vec3 prevPosition{0};

  void start() override;
  void update() override;
};
