#pragma once
// A vine that crawls from point to nearest unused point over the vertices of the mesh of the
// nearest object above it (or its own) that offers them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TubeRenderer.h"

class PickRandomPointOnMesh;

class GrowVinesOnMesh : public tv::Behaviour {
 public:
  void start() override;
  // The nearest point not yet visited (exact positions), marked visited; the origin when none.
  tv::Vec3 Return_Next_NearestPoint(const tv::Vec3& currentPos);
  tv::Routine VineCycle();
  // The rule itself: the first point at the least distance below 1000 from `from`, not at
  // `from` and not in `used` (exact positions); the origin when none qualifies.
  static tv::Vec3 nearestUnused(const std::vector<tv::Vec3>& points, const std::vector<tv::Vec3>& used,
                                const tv::Vec3& from);

 private:
  PickRandomPointOnMesh* parentMeshPointsScript = nullptr;
  std::vector<tv::Vec3> reducedPointsOnMesh;
  std::vector<tv::Vec3> usedPoints;
  tv::TubeRenderer* tr = nullptr;
  int counter = 0;
};
