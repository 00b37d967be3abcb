// The physics server: the fixed step of the simulation world.
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"

namespace tv {

using physics_detail::entryOf;
using physics_detail::finite;

// ---------------------------------------------------------------- step

void PhysicsImpl::step(float dt) {
  sync(true, dt, true);
  if (dynamicCount > 0 && !simulating) {
    // Bullet reads a kinematic solid's motion state, and takes its velocity from the move, only
    // in a simulated step. While nothing was simulated the solids stayed where that last
    // happened: set them where they stand, or this step would sweep them across all the ground
    // they covered meanwhile, at that speed, into whatever they touch.
    for (auto& bp : bodies)
      for (PhysicsEntry* e : bp->colliders) {
        if (!e->sim || !e->simKinematic) continue;
        btTransform tr;
        e->simMotion->getWorldTransform(tr);
        e->sim->setWorldTransform(tr);
        e->sim->setInterpolationWorldTransform(tr);
        e->sim->setLinearVelocity(btVector3(0, 0, 0));
        e->sim->setAngularVelocity(btVector3(0, 0, 0));
        sWorld.updateSingleAabb(e->sim.get());
      }
  }
  if (dynamicCount > 0) {
    for (auto& bp : bodies) {
      PhysicsBodyEntry& b = *bp;
      if (!b.dynamic || !b.dyn) continue;
      RigidBody* rb = b.rb;
      float ld = 1.0f / (1.0f + std::max(0.0f, rb->drag) * dt);
      float ad = 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
      b.dyn->setLinearVelocity(bt(rb->velocity_ * ld));
      b.dyn->setAngularVelocity(bt((rb->angularVelocity_ + rb->angularAccel_ * dt) * ad));
      b.dyn->applyCentralForce(bt(rb->force_));
      b.dyn->applyTorque(bt(rb->torque_));
      b.dyn->applyTorqueImpulse(bt(rb->torqueImpulse_));
      rb->force_ = rb->torque_ = rb->angularAccel_ = rb->torqueImpulse_ = Vec3(0);
    }
    sWorld.stepSimulation(dt, 0, dt);
    for (auto& bp : bodies) {
      PhysicsBodyEntry& b = *bp;
      if (!b.dynamic || !b.dyn) continue;
      RigidBody* rb = b.rb;
      const btTransform& f = b.dyn->getWorldTransform();
      Quat rot = glm::normalize(tvq(f.getRotation()));
      Vec3 pos = tv3(f.getOrigin()) - rot * b.com;
      Transform& t = rb->gameObject()->transform();
      if (!finite(pos)) continue;
      if (pos != b.lastPos) t.setPosition(pos);
      // Leave the rotation (and the angles it was set with) alone when the body did not turn.
      if (std::fabs(glm::dot(rot, b.lastRot)) < 1.0f - 1e-7f) t.setRotation(rot);
      b.lastPos = t.position();
      b.lastRot = t.rotation();
      rb->velocity_ = tv3(b.dyn->getLinearVelocity());
      rb->angularVelocity_ = tv3(b.dyn->getAngularVelocity());
      for (PhysicsEntry* e : b.colliders) poseEntry(*e);
    }
  }
  simulating = dynamicCount > 0;
  for (auto& bp : bodies) {
    RigidBody* rb = bp->rb;
    rb->force_ = rb->torque_ = rb->angularAccel_ = rb->torqueImpulse_ = Vec3(0);
  }
  qWorld.computeOverlappingPairs();
  qDispatcher.dispatchAllCollisionPairs(qWorld.getPairCache(), qWorld.getDispatchInfo(), &qDispatcher);
  dispatchContacts();
}

}  // namespace tv
