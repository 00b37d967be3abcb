// Walk-script verbs of the last campaign sections.
//   dash X Z [X Z ...]: stand in cover until every turret's beam will stay off the way through
//     the points for as long as the run takes, then run it. A player watches the beam swing and
//     goes when it has passed; the sweep is a slow sine, so where it will be is plain to see.
//   disable X Z: walk to X Z beside a turret and stand there, the hack held as ever, until the
//     nearest turret's beam is off (its hack takes about three seconds in reach)
// (`lured X Z R`, the wait for a guard drawn off to the decoy, is the runner's `near`.)
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "opposition/turret_collision.h"
#include "support/SectionRun.h"

namespace {

using tv::test::SectionRun;

constexpr float kRunSpeed = 3.0f;   // a little under the avatar's walking speed
constexpr float kBefore = 0.6f;     // seconds of the beam's past the way must also be clear of
constexpr float kAfter = 1.5f;      // seconds after the run ends that it must stay clear
constexpr float kMarginDeg = 7.0f;  // the beam's angle to the avatar's edge, at the least
constexpr uint32_t kWalls = 1u << 13;

float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// The way as points every quarter unit, each with the second the run passes it.
struct Sample {
  tv::Vec3 p;
  float t;
};
std::vector<Sample> route(tv::Vec3 from, const std::vector<tv::Vec3>& points) {
  std::vector<Sample> out{{from, 0}};
  float t = 0;
  for (const tv::Vec3& to : points) {
    const float len = std::hypot(to.x - from.x, to.z - from.z);
    const int n = std::max(1, static_cast<int>(len / 0.25f));
    for (int i = 1; i <= n; ++i)
      out.push_back({from + (to - from) * (static_cast<float>(i) / n), t + len * i / n / kRunSpeed});
    t += len / kRunSpeed;
    from = to;
  }
  return out;
}

// A wall stands between the turret's barrel and the point (and the avatar's sides there).
bool shaded(tv::Physics& physics, tv::Vec3 from, tv::Vec3 p) {
  const tv::Vec3 flat(p.x - from.x, 0, p.z - from.z);
  const float d = glm::length(flat);
  if (d < 0.5f) return false;
  const tv::Vec3 side = glm::normalize(tv::Vec3(-flat.z, 0, flat.x)) * 0.4f;
  for (const tv::Vec3& q : {p, p + side, p - side}) {
    tv::Vec3 dir(q.x - from.x, 0, q.z - from.z);
    const float len = glm::length(dir);
    tv::RaycastHit hit;
    if (!physics.raycast(from, dir / len, len - 0.3f, kWalls, hit)) return false;
  }
  return true;
}

// Whether the turret's beam stays off every sample of the way, from now on.
bool clearOf(tv::Engine& e, turret_collision& turret, const std::vector<Sample>& way) {
  const float step = e.time().fixedDeltaTime();
  tv::Transform* tr = turret.transform();
  const tv::Vec3 fwd = tr->forward();
  const float yawNow = std::atan2(fwd.x, fwd.z) * tv::kRad2Deg;
  const bool sweeps = !turret.static_noRotation && !turret.playerKiled;
  const tv::Vec3 at = tr->position();
  tv::Physics* physics = e.service<tv::Physics>();
  for (const Sample& s : way) {
    if (turret.hacked && turret.hackTimer + s.t + kAfter < turret_collision::hackTimerThreshold - 0.5f) continue;
    const float d = std::hypot(s.p.x - at.x, s.p.z - at.z);
    const float bearing = std::atan2(s.p.x - at.x, s.p.z - at.z) * tv::kRad2Deg;
    const float halfWidth = std::atan2(0.5f, std::max(d - 1.0f, 0.5f)) * tv::kRad2Deg + kMarginDeg;
    if (physics && shaded(*physics, at + tv::Vec3(0, 0.8f, 0), s.p + tv::Vec3(0, 0.8f, 0))) continue;
    for (float t = s.t - kBefore; t <= s.t + kAfter; t += 0.1f) {
      float yaw = yawNow;
      if (sweeps && t > 0) {
        const float k = std::floor(t / step);
        yaw += turret.barrelAngleMax * std::sin(turret.barrelSin + k * turret.barrelSinIncrement) - turret.barrelAngle;
      }
      if (std::fabs(wrap180(yaw - bearing)) < halfWidth) return false;
    }
  }
  return true;
}

const SectionRun::AddVerb dash("dash", [](SectionRun& r, const std::vector<std::string>& s) {
  if (s.size() < 3 || s.size() % 2 == 0) return false;
  std::vector<tv::Vec3> points;
  for (size_t i = 1; i + 1 < s.size(); i += 2) points.emplace_back(std::stof(s[i]), 0, std::stof(s[i + 1]));
  r.axes(0, 0);
  for (int wait = 0; wait < 120 * 60; ++wait) {
    const std::vector<Sample> way = route(r.at(), points);
    bool go = true;
    for (turret_collision* t : r.every<turret_collision>()) go = go && clearOf(r.engine, *t, way);
    if (go) {
      for (const tv::Vec3& p : points)
        if (!r.walk(p.x, p.z)) return false;
      return r.deaths == 0;
    }
    r.step();
    if (r.deaths) return false;
  }
  return false;
});

const SectionRun::AddVerb disable("disable", [](SectionRun& r, const std::vector<std::string>& s) {
  const float x = std::stof(s.at(1)), z = std::stof(s.at(2));
  if (!r.walk(x, z)) return false;
  turret_collision* nearest = r.nearest<turret_collision>(x, z);
  if (!nearest) return false;
  for (int wait = 0; wait < 8 * 60 && !nearest->hacked; ++wait) {
    r.step();
    if (r.deaths) return false;
  }
  return nearest->hacked;
});

}  // namespace
