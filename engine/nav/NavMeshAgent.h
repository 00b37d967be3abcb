#pragma once
// A navigation agent: plans on the nav mesh at once (pending only while its tiles are still to
// come, see NavBuildSettings::crowdTiles) and moves its object by scaled frame time after every
// update, with speed, acceleration, braking, turning and avoidance of other agents by priority.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

struct NavAgentState;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Corners of a path, from its start to its end (both included).
class NavMeshPath {
 public:
  std::vector<Vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void clearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;
  float stoppingDistance = 0;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;  // height of the object's origin above the mesh
  // 0 is the most important; an agent makes way only for agents as important as itself or more.
  int avoidancePriority = 50;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::High;
  // Off: the agent only plans. Each frame it stands where its object stands and plans from there
  // (steering target: the first corner past that spot); something else moves the object, such as
  // a walk clip's root motion.
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;

  bool setDestination(const Vec3& target);
  Vec3 destination() const;
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 desiredVelocity() const;
  // Where the agent stands on the mesh (the object's spot unless position updates are off).
  Vec3 nextPosition() const;
  void setNextPosition(const Vec3& p);
  Vec3 steeringTarget() const;
  // Along the path, from the agent to the path's end; 0 without a path.
  float remainingDistance() const;
  const NavMeshPath& path() const;
  bool hasPath() const;
  // A destination asked while the tiles round the agent or the target are still to come (a crowd
  // over a scene just loaded): planned once they are in.
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  bool isOnNavMesh() const;
  bool warp(const Vec3& position);
  void resetPath();
  bool calculatePath(const Vec3& target, NavMeshPath& path) const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavMesh;
  friend struct NavImpl;
  NavAgentState* state_ = nullptr;
};

enum class NavMeshObstacleShape { Capsule, Box };

// Something agents keep away from. Carving cuts it out of the mesh (once it stands still, when
// carveOnlyStationary); otherwise agents steer around it.
class NavMeshObstacle : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vec3 center{0};
  Vec3 size{1};
  float radius = 0.5f;  // capsule
  float height = 2;     // capsule
  bool carving = false;
  bool carveOnlyStationary = true;
  float moveThreshold = 0.1f;
  float timeToStationary = 0.5f;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tv
