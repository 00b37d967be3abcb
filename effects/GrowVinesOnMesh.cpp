/*
 * Grows a tube from the object's origin by hopping between points sampled from a mesh. start draws
 * up to 100 points from the PickRandomPointOnMesh above it, converts them to local space and sizes
 * the tube to match. VineCycle then takes the nearest unused point at each step, with usedPoints
 * and counter carrying the progress.
 */
#include "effects/GrowVinesOnMesh.h"

#include <algorithm>

#include "effects/PickRandomPointOnMesh.h"
#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(GrowVinesOnMesh) {}

void GrowVinesOnMesh::start() {
  tr = tube::requireTube(*this, "GrowVinesOnMesh");
  if (!tr) return;
  parentMeshPointsScript = gameObject()->getComponentInParent<PickRandomPointOnMesh>();
  if (!parentMeshPointsScript || parentMeshPointsScript->getMeshPointsToWorld().empty()) {
    engine().log().warn("GrowVinesOnMesh on " + gameObject()->name + ": no mesh points above it, nothing grows");
    return;
  }
  const std::vector<tv::Vec3>& origPointsOnMesh = parentMeshPointsScript->getMeshPointsToWorld();
  const int n = static_cast<int>(origPointsOnMesh.size());
  const int m = std::min(n, 100);
  tv::Random& rng = engine().random();
  const tv::Mat4 toLocal = transform()->worldToLocal();
  reducedPointsOnMesh.resize(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) {
    // The float draw truncates, so the last point comes up only on an exact hit of n - 1.
    int r = static_cast<int>(rng.range(0.0f, static_cast<float>(n - 1)));
    // Points are drawn with repeats, so one mesh point can fill several slots. The w of 1 makes
    // the matrix apply its translation too.
    reducedPointsOnMesh[static_cast<size_t>(k)] =
        tv::Vec3(toLocal * tv::Vec4(origPointsOnMesh[static_cast<size_t>(r)], 1));
  }
  usedPoints.clear();
  usedPoints.reserve(static_cast<size_t>(m));
  tr->vertices.assign(static_cast<size_t>(m), tv::TubeVertex(tv::Vec3(0), 0, tube::kRed));
  // The empty case has returned already, so slot 0 exists; the first step measures from it.
  tr->vertices[0] = tv::TubeVertex(tv::Vec3(0), 0.1f, tube::kRed);
  startRoutine(VineCycle());
}

tv::Vec3 GrowVinesOnMesh::nearestUnused(const std::vector<tv::Vec3>& points, const std::vector<tv::Vec3>& used,
                                        const tv::Vec3& from) {
  float best = 1000;
  tv::Vec3 result(0);
  for (const tv::Vec3& p : points) {
    float d = glm::distance(p, from);
    // A point 1000 or more away never qualifies, nor does one exactly at `from`. Points are
    // compared by value, so using one uses up its repeats as well.
    if (d < best && d != 0 && std::find(used.begin(), used.end(), p) == used.end()) {
      best = d;
      result = p;
    }
  }
  return result;
}

tv::Vec3 GrowVinesOnMesh::Return_Next_NearestPoint(const tv::Vec3& currentPos) {
  // The origin counts as used when nothing qualified: the vine runs back to its root once.
  tv::Vec3 result = nearestUnused(reducedPointsOnMesh, usedPoints, currentPos);
  usedPoints.push_back(result);
  return result;
}

tv::Routine GrowVinesOnMesh::VineCycle() {
  const int m = static_cast<int>(tr->vertices.size());
  tv::Random& rng = engine().random();
  // m - 1 steps: the root keeps slot 0 and each step reaches one more slot.
  while (counter + 1 < m) {
    // counter is the last slot reached, so each search begins at the current tip.
    tv::Vec3 next = Return_Next_NearestPoint(tr->vertices[static_cast<size_t>(counter)].point);
    ++counter;
    tube::fillFrom(tr->vertices, counter, tv::TubeVertex(next, 0.1f, tube::kWhite));
    if (counter + 1 < m) co_await tv::wait::seconds(rng.range(0.03f, 0.06f));
  }
}
