#pragma once
// A body that moves its object and the colliders on it and below it. Dynamic bodies are moved by
// the simulation and written back to their Transform after each step; kinematic bodies follow
// their Transform. A dynamic body whose object a navigation agent moves follows the agent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

struct PhysicsBodyEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Frozen axes, combinable.
namespace RigidbodyConstraints {
enum : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
}

class RigidBody : public Component {
 public:
  float mass = 1;
  float drag = 0;  // linear damping per second: v /= 1 + drag * dt each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;  // false: its colliders make no contacts (rays still see them)
  int constraints = RigidbodyConstraints::None;

  Vec3 velocity() const { return velocity_; }
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
  void setAngularVelocity(const Vec3& w);

  // Forces and torques act over the next physics step; impulses change velocity at once.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // True while the simulation moves it (not kinematic, not led by an agent).
  bool simulated() const { return !isKinematic && driven_ == 0; }
  // A navigation agent leads the body while it moves the object (counted, so agents may nest).
  void setDriven(bool on) {
    driven_ += on ? 1 : -1;
    if (driven_ < 0) driven_ = 0;
  }

  void onEnable() override;
  void onDisable() override;

 private:
  friend struct PhysicsImpl;
  PhysicsBodyEntry* entry_ = nullptr;
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 force_{0};  // world, accumulated for the next step
  Vec3 torque_{0};
  Vec3 angularAccel_{0};
  Vec3 torqueImpulse_{0};
  int driven_ = 0;
};

}  // namespace tv
