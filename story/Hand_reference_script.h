#pragma once
// The bar a giant hand carries: each frame it darts along x toward the avatar's x (5.75 to 11.5
// units a second). Its touch starts the dream's way back and jumps the walk-in sound to 9.8 s.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class backToReality;
namespace tv {
class AudioSource;
}

class Hand_reference_script : public tv::Behaviour {
 public:
  static constexpr float kSpeed = 11.5f;
  static constexpr float kWalkInJump = 9.8f;  // seconds into the walk-in clip

  tv::Ref<tv::GameObject> player;
  float movementDirection = kSpeed;
  tv::Ref<backToReality> b_t_r_script;
  tv::Ref<tv::AudioSource> playerWalksIn_audio;

  void start() override;
  void update() override;
  void onCollisionEnter(const tv::Collision& c) override;
};
