// The walk scripts' verbs for the moving hazards. Each one stands the avatar still and watches
// what a player sees (the block sliding across a beam, the wires' glow and the centrifuge) until
// it is safe to go on; the next walk line then makes the move.
//   cover X Z SECONDS [MARGIN [EAST]]
//       the nearest rotating obstacle is raised and, as it slides on, its block keeps covering
//       the point X, Z (with MARGIN to spare along its track, 0) and stays east of world x EAST
//       (X + 0.4), so it stays raised, for the next SECONDS: a beam through that point is stopped
//       while the avatar crosses it
//   calm SECONDS [X Z R]
//       the nearest wire group is out of its surge for at least SECONDS more (and no robot is
//       within R of X, Z)
#include <cmath>

#include "engine/core/Engine.h"
#include "opposition/RotatingObstacle_script.h"
#include "opposition/WIres_parent.h"
#include "opposition/enemySc.h"
#include "support/SectionRun.h"

namespace {

using tv::test::SectionRun;
using Words = std::vector<std::string>;

const auto num = SectionRun::num;
constexpr int kPatience = 60 * 90;  // no hazard here keeps a way shut for longer

// Stands still until `ready` holds; false on a death or when it never does.
template <class F>
bool standUntil(SectionRun& r, F ready) {
  r.axes(0, 0);
  for (int i = 0; i < kPatience; ++i) {
    if (ready()) return true;
    r.step();
    if (r.deaths) return false;
  }
  return false;
}

// Seconds of calm the wires have left: none during the surge, else until the next one begins.
float calmLeft(const WIres_parent& w) {
  const float t = w.wireTime;
  constexpr float kSurgeStart = 0.75f * tv::kPi, kSurgeEnd = 1.25f * tv::kPi, kRate = 0.5f;
  if (t > kSurgeStart && t < kSurgeEnd) return 0;
  return (t <= kSurgeStart ? kSurgeStart - t : 2 * tv::kPi - t + kSurgeStart) / kRate;
}

// The block slides at a steady pace between the ends of its track: where it will be is where a
// player sees it going.
const SectionRun::AddVerb cover("cover", [](SectionRun& r, const Words& s) {
  const float x = num(s, 1), z = num(s, 2), seconds = num(s, 3);
  const float margin = s.size() > 4 ? num(s, 4) : 0, east = s.size() > 5 ? num(s, 5) : x + 0.4f;
  auto* block = r.nearest<RotatingObstacle_script>(r.at().x, r.at().z);
  if (!block || !block->transform()->parent()) return false;
  const tv::Transform& track = *block->transform()->parent();
  const float dt = r.engine.time().fixedDeltaTime();
  return standUntil(r, [&] {
    const tv::Vec3 local = block->transform()->localPosition();
    if (local.y < 0.6f) return false;
    // The block's half size in the track's frame, turned into the world's.
    const tv::Vec3 half = block->transform()->lossyScale() * 0.5f;
    const tv::Vec3 across = track.rotation() * tv::Vec3(half.x, 0, 0);
    const tv::Vec3 along = track.rotation() * tv::Vec3(0, 0, half.z);
    float hx = std::fabs(across.x) + std::fabs(along.x), hz = std::fabs(across.z) + std::fabs(along.z);
    (hx > hz ? hx : hz) -= margin;  // the margin is along the track, where the block is long
    float t = block->rotateTimer, inc = block->rotateTimerIncrement;
    for (int k = 0; k <= static_cast<int>(seconds * 60); ++k) {
      const float t0 = t;
      t += dt / inc;
      if (t > 1 || t < -1) t = t > 1 ? 1.0f : -1.0f, inc = -inc;
      const tv::Vec3 p = track.transformPoint(tv::Vec3(local.x, local.y, t0 * block->distanceFromCenter));
      if (std::fabs(p.x - x) > hx || std::fabs(p.z - z) > hz || p.x < east) return false;
    }
    return true;
  });
});

const SectionRun::AddVerb calm("calm", [](SectionRun& r, const Words& s) {
  const float need = num(s, 1);
  const bool robots = s.size() > 4;
  auto* wires = r.nearest<WIres_parent>(r.at().x, r.at().z);
  if (!wires) return false;
  return standUntil(
      r, [&] { return calmLeft(*wires) >= need && (!robots || !r.anyNear<enemySc>(num(s, 2), num(s, 3), num(s, 4))); });
});

}  // namespace
