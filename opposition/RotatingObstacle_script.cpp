/*
 * Slides a block by a timer that swings between -1 and 1, and sets its height from the avatar's
 * distance in x. awake() picks a random start and direction; start() finds the avatar that
 * fixedUpdate() then reads.
 */
#include "opposition/RotatingObstacle_script.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RotatingObstacle_script) {
  r.field("distanceFromCenter", &RotatingObstacle_script::distanceFromCenter);
  r.field("timeIncrementDivider", &RotatingObstacle_script::timeIncrementDivider);
  r.field("proximity_go_down", &RotatingObstacle_script::proximity_go_down);
}

void RotatingObstacle_script::awake() {
  tv::Random& rnd = engine().random();
  distanceFromCenter = 25;
  rotateTimer = rnd.range(-1.0f, 1.0f);
  rotateTimerIncrement = rnd.value() < 0.5f ? timeIncrementDivider : -timeIncrementDivider;
}

void RotatingObstacle_script::start() {
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
}

// At 10 units the blend is 1 and the height 0.65; at 12.5 it is 0.5, giving -0.675; at 15 it is 0,
// giving -2.
float RotatingObstacle_script::HeightFor(float obstacleX, float avatarX) {
  if (obstacleX < avatarX) return -3;
  const float dx = obstacleX - avatarX;
  return tv::math::lerp(-2.0f, 0.65f, (dx - 10) * -0.2f + 1);
}

void RotatingObstacle_script::fixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  const float t0 = rotateTimer;
  // The increment is a divisor: 12 means 12 seconds for each unit of the timer, so 24 from end to
  // end.
  rotateTimer += dt / rotateTimerIncrement;
  if (rotateTimer > 1 || rotateTimer < -1) {
    rotateTimer = rotateTimer > 1 ? 1.0f : -1.0f;
    rotateTimerIncrement = -rotateTimerIncrement;
  }
  const tv::Vec3 local = transform()->localPosition();
  float y = local.y;
  tv::GameObject* p = player.get();
  if (proximity_go_down && p) y = HeightFor(transform()->position().x, p->transform().position().x);
  CubeMover* avatar = player_script.get();
  if (!avatar || avatar->alive) transform()->setLocalPosition(tv::Vec3(local.x, y, t0 * distanceFromCenter));
}
