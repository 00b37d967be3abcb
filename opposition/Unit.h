#pragma once
// A walker of the grid path finder: asks for a path to its destination every frame and follows
// the newest one that succeeded, at its own height.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Unit : public tv::Behaviour {
 public:
  tv::Vec3 destination{0};
  float speed = 2;
  std::vector<tv::Vec3> path;
  int targetIndex = 0;
  tv::Vec3 velocity{0}, oldPosition{0};
  float defaultHeight = 0;

  void start() override;
  void update() override;
  void onDestroy() override;
  void SetDestination(tv::Vec3 _destination);
  void OnPathFound(const std::vector<tv::Vec3>& newPath, bool pathSuccessful);
  bool following() const;

 private:
  tv::Routine FollowPath();
  tv::RoutineHandle follow_{};
};
