/*
 * Turns pushes from game code into state that the physics step later consumes. Continuous modes
 * add to accumulators, while a linear impulse and both velocity changes alter the stored velocity
 * directly; an angular impulse is kept aside in torqueImpulse_. A vector with a NaN or infinite
 * component is dropped with a warning, since one would spoil every later sum.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace tv {

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usable(const Vec3& v, const char* what) {
  if (finite(v)) return true;
  logger().warn(std::string("physics: ignored a ") + what + " that is not a number");
  return false;
}
}  // namespace

void RigidBody::setVelocity(const Vec3& v) {
  if (!usable(v, "velocity")) return;
  velocity_ = v;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
  if (!usable(w, "angular velocity")) return;
  angularVelocity_ = w;
}

void RigidBody::addForce(const Vec3& f, ForceMode mode) {
  if (!usable(f, "force")) return;
  // Mass is a public field, so zero or less counts as 1 to keep the division below finite. With
  // mass 2, an Impulse of 10 adds 5 to the velocity and an Acceleration of 10 adds 20 to the
  // force.
  float m = mass > 0 ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      force_ += f * m;
      break;
    case ForceMode::Impulse:
      velocity_ += f / m;
      break;
    case ForceMode::VelocityChange:
      velocity_ += f;
      break;
  }
}

void RigidBody::addRelativeForce(const Vec3& f, ForceMode mode) { addForce(transform()->rotation() * f, mode); }

void RigidBody::addTorque(const Vec3& t, ForceMode mode) {
  if (!usable(t, "torque")) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAccel_ += t;
      break;
    case ForceMode::Impulse:
      torqueImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      angularVelocity_ += t;
      break;
  }
}

void RigidBody::addRelativeTorque(const Vec3& t, ForceMode mode) { addTorque(transform()->rotation() * t, mode); }

void RigidBody::onEnable() {
  if (auto* p = engine().service<Physics>()) p->addBody(this);
}

void RigidBody::onDisable() {
  if (auto* p = engine().service<Physics>()) p->removeBody(this);
}

}  // namespace tv
