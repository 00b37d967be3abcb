#pragma once
// What contact hooks receive. The physics engine fills these in after each step.
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class Collider;
class RigidBody;
class GameObject;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};
};

struct Collision {
  Collider* collider = nullptr;      // the other side's collider
  GameObject* gameObject = nullptr;  // the other side's object
  RigidBody* rigidbody = nullptr;    // the other side's body, if any
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
};

}  // namespace tv
