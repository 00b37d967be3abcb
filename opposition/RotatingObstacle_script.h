#pragma once
// A block that slides to and fro along its local z axis, rises as the avatar comes near in x and
// sinks out of the way once the avatar has passed it. While the avatar is dead it stands still.
#include "engine/core/Component.h"

class CubeMover;

class RotatingObstacle_script : public tv::Behaviour {
 public:
  float distanceFromCenter = 25;
  float rotateTimer = 0;
  float rotateTimerIncrement = 12;
  float timeIncrementDivider = 12;
  bool proximity_go_down = true;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;

  // The height for the avatar's world x (-2 far before it, 0.65 close, -3 once past).
  static float HeightFor(float obstacleX, float avatarX);

  void awake() override;
  void start() override;
  void fixedUpdate() override;
};
