#pragma once
// The torch in the avatar's hand: each physics step it sits at its anchor and, while the avatar
// lives, sways 5 degrees either way about the avatar's heading (a cycle every 2.09 s of game
// time), tilted -105 degrees about z so its beam leans ahead and down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CubeMover;

class flashlightScript : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> position_anchor;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> cubeMover;
  float sinVal = 0;
  float sinScale = 5;

  // The torch's Euler angles for a sway phase over the avatar's own angles.
  static tv::Vec3 TorchAngles(float sinVal, float sinScale, const tv::Vec3& playerEuler, bool alive);

  void start() override;
  void fixedUpdate() override;
};
