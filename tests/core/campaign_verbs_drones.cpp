// Walk-script verbs for the sections with drones. A drone's cone sweeps the floor around it and
// sees through walls, so a player waits where the drones are not and crosses once they have
// drifted off. The drones' sightings are watched on every frame of a run: a drone that saw the
// avatar calls a robot after it, so a good walk is never seen at all.
//   drones X Z R [RR]   stand still until no drone is within R of the point (and, with RR, no
//                       robot within RR of it)
//   unseen              no drone's cone has touched the avatar so far in the run
//   beam X Z R          stand still until every sweeping turret's beam passes more than R from
//                       the point and is swinging away from it (walls are not counted: the
//                       wait is for the open beam)
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "opposition/Enemy_Collider.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"
#include "support/SectionRun.h"

namespace {
using tv::test::SectionRun;
constexpr const char* kSightings = "drone sightings";

const auto num = SectionRun::num;

const SectionRun::AddWatch watchSightings([](SectionRun& run) {
  for (drone_enemy* d : run.every<drone_enemy>()) {
    Enemy_Collider* cone = d->enemy_col.get();
    if (cone && cone->playerCollide) {
      ++run.tally[kSightings];
      return;
    }
  }
});

const SectionRun::AddVerb waitOutDrones("drones", [](SectionRun& run, const std::vector<std::string>& s) {
  const float x = num(s, 1), z = num(s, 2), r = num(s, 3);
  const float robots = s.size() > 4 ? num(s, 4) : 0;
  run.axes(0, 0);
  for (int i = 0; i < 7200 && !run.deaths; ++i) {
    if (!run.anyNear<drone_enemy>(x, z, r) && !run.anyNear<enemySc>(x, z, robots)) return true;
    run.step();
  }
  return false;
});

// How far a turret's beam passes from a ground point; a beam pointing away passes nowhere near.
float beamMiss(turret_collision& t, float x, float z) {
  if (t.hacked) return std::numeric_limits<float>::infinity();
  const tv::Vec3 o = t.transform()->position();
  const float yaw = t.transform()->eulerAngles().y * tv::kDeg2Rad;
  const float dx = std::sin(yaw), dz = std::cos(yaw), vx = x - o.x, vz = z - o.z;
  if (vx * dx + vz * dz <= 0) return std::numeric_limits<float>::infinity();
  return std::fabs(vx * dz - vz * dx);
}

const SectionRun::AddVerb waitOutBeam("beam", [](SectionRun& run, const std::vector<std::string>& s) {
  const float x = num(s, 1), z = num(s, 2), r = num(s, 3);
  run.axes(0, 0);
  std::map<turret_collision*, float> before;
  for (int i = 0; i < 7200 && !run.deaths; ++i) {
    bool clear = i > 0;
    for (turret_collision* t : run.every<turret_collision>()) {
      if (t->static_noRotation) continue;
      const float miss = beamMiss(*t, x, z);
      auto was = before.find(t);
      clear = clear && miss > r && (std::isinf(miss) || (was != before.end() && miss > was->second));
      before[t] = miss;
    }
    if (clear) return true;
    run.step();
  }
  return false;
});

const SectionRun::AddVerb unseen("unseen", [](SectionRun& run, const std::vector<std::string>&) {
  return run.tally[kSightings] == 0;
});
}  // namespace
