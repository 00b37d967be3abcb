/*
 * Sets up a random offset, a drift direction and a phase for each tube point at start. Every
 * update then places the points on straight lines between neighbouring joints, adds the offsets
 * and writes the tube's vertices. Only afterwards does it move the offsets on for the next frame.
 */
#include "effects/tube_bodyPart.h"

#include <cmath>

#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(tube_bodyPart) {
  r.field("joints", &tube_bodyPart::joints);
  r.field("color", &tube_bodyPart::color);
}

void tube_bodyPart::start() {
  tr = tube::requireTube(*this, "tube_bodyPart");
  if (!tr) return;
  // One missing joint leaves ready false, and update then never touches the tube.
  bool allThere = !joints.empty();
  for (auto& j : joints) allThere = allThere && static_cast<bool>(j);
  if (!allThere) {
    engine().log().warn("tube_bodyPart on " + gameObject()->name + ": a joint is missing, nothing is drawn");
    return;
  }
  jointMultiplier = 5;
  radius = 0.2f;
  offsetRadius = 2;
  // Five points for each gap plus one for the last joint: four joints give 5 * 3 + 1 = 16.
  const size_t n = static_cast<size_t>(jointMultiplier) * (joints.size() - 1) + 1;
  tv::Random& rng = engine().random();
  randomOffset.resize(n);
  randomRandomOffset.resize(n);
  angles.resize(n);
  for (size_t i = 0; i < n; ++i) {
    randomOffset[i] = rng.onUnitSphere();
    randomRandomOffset[i] = rng.onUnitSphere() / 40.0f;
    angles[i] = rng.range(0.0f, 3.0f);
  }
  // Sizes the list once, because update assigns to existing vertices by index.
  tr->vertices.assign(n, tv::TubeVertex(tv::Vec3(0), 0, color));
  ready = true;
}

void tube_bodyPart::update() {
  if (!ready) return;
  for (auto& j : joints)
    if (!j) return;  // a joint went away: the tube keeps its last shape
  // World points serve as list points once the object sits at the world origin.
  transform()->setPosition(tv::Vec3(0));
  const int n = static_cast<int>(randomOffset.size());
  for (int i = 0; i < n; ++i) {
    // Here a is the joint and f the step toward the next. The final point, 15 of 16, gives a = 3
    // and f = 0, so the blend below never reads past the last joint.
    const int a = i / jointMultiplier, f = i % jointMultiplier;
    tv::Vec3 base = joints[static_cast<size_t>(a)]->transform().position();
    if (f != 0)
      base = tv::math::lerp(base, joints[static_cast<size_t>(a + 1)]->transform().position(),
                            static_cast<float>(f) / static_cast<float>(jointMultiplier));
    // The width shrinks along the chain: with 16 points it falls from 0.2 * 0.4 * 16 = 1.28 to
    // 0.08.
    tr->vertices[static_cast<size_t>(i)] = tv::TubeVertex(base + randomOffset[static_cast<size_t>(i)] * offsetRadius,
                                                          radius * 0.4f * static_cast<float>(n - i), color);
  }
  const float dt = engine().time().deltaTime();
  for (int i = 0; i < n; ++i) {
    // The sine changes sign as its angle grows by one per second, so a point swings back instead
    // of drifting off for good.
    randomOffset[static_cast<size_t>(i)] +=
        randomRandomOffset[static_cast<size_t>(i)] * std::sin(angles[static_cast<size_t>(i)]);
    angles[static_cast<size_t>(i)] += dt;
  }
}
