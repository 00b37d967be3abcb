/*
 * Small helpers that the growth routines call at each step: a radius, a tip offset and the
 * overwrite of the list's tail.
 */
#include "effects/TubeList.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace tube {

void fillFrom(std::vector<tv::TubeVertex>& list, int from, const tv::TubeVertex& v) {
  // A negative start counts as 0, and one past the end changes nothing; the list never grows here.
  for (size_t j = from < 0 ? 0 : static_cast<size_t>(from); j < list.size(); ++j) list[j] = v;
}

float stepRadius(float start, float end, int i, int n) {
  // From 20 to 1 over 100 steps, step 50 gives 10.5 and the last, 99, gives 1.19.
  return tv::math::lerp(start, end, static_cast<float>(i) / static_cast<float>(n));
}

tv::Vec3 noiseWalk(float x, float y, float z, float sideX, float up, float sideZ) {
  // Noise near 0.5 gives no sideways move; with sideX 20 a value of 0.75 moves x by 5.
  return {(tv::noise::perlin(x, y) - 0.5f) * sideX, tv::noise::perlin(y, z) * up,
          (tv::noise::perlin(z, x) - 0.5f) * sideZ};
}

tv::TubeRenderer* requireTube(tv::Component& who, const std::string& what) {
  auto* tr = who.getComponent<tv::TubeRenderer>();
  if (!tr) who.engine().log().warn(what + " on " + who.gameObject()->name + ": no tube renderer, nothing grows");
  return tr;
}

}  // namespace tube
