#pragma once
// The world points a mesh vine crawls over: its object's mesh vertices, taken once on waking.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PickRandomPointOnMesh : public tv::Behaviour {
 public:
  void awake() override;
  const std::vector<tv::Vec3>& getMeshPointsToWorld() const { return meshPointsToWorld; }

 private:
  std::vector<tv::Vec3> meshPointsToWorld;
};
