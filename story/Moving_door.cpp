/*
 * Swings the parent transform to a fixed yaw in a coroutine that the first collision starts; the
 * opened flag turns later collisions away, and the door's box is disabled before the swing begins.
 */
#include "story/Moving_door.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Moving_door) {}

void Moving_door::awake() { asource = getComponent<tv::AudioSource>(); }

void Moving_door::onCollisionEnter(const tv::Collision&) {
  if (opened) return;
  opened = true;
  if (asource) asource->play();
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
  startRoutine(SpinDoorOpen());
}

tv::Routine Moving_door::SpinDoorOpen() {
  tv::Transform* hinge = transform()->parent();
  if (!hinge) co_return;
  float yaw = hinge->localEulerAngles().y;
  // A stored yaw of 350 becomes -10, leaving 165 degrees to turn instead of 525.
  if (yaw > 180) yaw -= 360;  // the short way round toward -175
  for (int i = 0; i < kSteps; ++i) {
    // Each pass covers a tenth of the remaining angle, so the swing slows as it nears the end:
    // from 0 it goes to -17.5, then -33.25.
    yaw = tv::math::lerpUnclamped(yaw, kOpenYaw, 0.1f);
    hinge->setLocalEulerAngles(tv::Vec3(0, yaw, 0));
    for (int s = 0; s < 3; ++s) co_await tv::wait::fixedStep();
  }
  co_await tv::wait::nextFrame();
}
