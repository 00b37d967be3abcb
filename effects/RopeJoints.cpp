/*
 * On waking outside memory scenes, a joint records its world pose, disables its box collider and
 * turns kinematic. Activate_Or_Not later switches physics on or off, and works without a body or a
 * box.
 */
#include "effects/RopeJoints.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(RopeJoints) {}

void RopeJoints::awake() {
  tv::Scene* scene = engine().scenes().activeScene();
  // In memory scenes this returns before anything is recorded or frozen.
  if (scene && scene->name.find("memory") != std::string::npos) return;
  restRotation = transform()->rotation();
  restPosition = transform()->position();
  if (auto* box = gameObject()->getComponent<tv::BoxCollider>()) box->setEnabled(false);
  if (auto* body = gameObject()->getComponent<tv::RigidBody>()) body->isKinematic = true;
}

void RopeJoints::Activate_Or_Not(bool on) {
  auto* body = gameObject()->getComponent<tv::RigidBody>();
  if (body) {
    body->isKinematic = !on;
    body->detectCollisions = on;
  }
  if (auto* box = gameObject()->getComponent<tv::BoxCollider>()) box->setEnabled(on);
  if (!on) {
    // Each call closes only the fraction dt of the remaining gap, 2% at 0.02 s, so easing back
    // takes repeated calls with on set to false.
    const float dt = engine().time().deltaTime();
    transform()->setRotation(tv::math::slerp(transform()->rotation(), restRotation, dt));
    transform()->setPosition(tv::math::lerp(transform()->position(), restPosition, dt));
  }
}
