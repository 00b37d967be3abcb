// Walk-script verbs for the sections with drones. A drone's cone sweeps the floor around it and
// sees through walls, so a player waits where the drones are not and crosses once they have
// drifted off. The drones' sightings are watched on every frame of a run: a drone that saw the
// avatar calls a robot after it, so a good walk is never seen at all.
//   drones X Z R [RR]   stand still until no drone is within R of the point (and, with RR, no
//                       robot within RR of it)
//   unseen              no drone's cone has touched the avatar so far in the run
#include <cmath>
#include <string>
#include <vector>

#include "opposition/Enemy_Collider.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "support/SectionRun.h"

namespace {
using tv::test::SectionRun;
constexpr const char* kSightings = "drone sightings";

float num(const std::vector<std::string>& s, size_t i) { return std::stof(s.at(i)); }

bool anyWithin(const std::vector<tv::Vec3>& at, float x, float z, float r) {
  for (const tv::Vec3& p : at)
    if (std::hypot(p.x - x, p.z - z) < r) return true;
  return false;
}

std::vector<tv::Vec3> dronesAt(SectionRun& run) {
  std::vector<tv::Vec3> out;
  for (drone_enemy* d : run.engine.findObjectsOfType<drone_enemy>()) out.push_back(d->transform()->position());
  return out;
}

std::vector<tv::Vec3> robotsAt(SectionRun& run) {
  std::vector<tv::Vec3> out;
  for (enemySc* r : run.engine.findObjectsOfType<enemySc>()) out.push_back(r->transform()->position());
  return out;
}

const SectionRun::AddWatch watchSightings([](SectionRun& run) {
  for (drone_enemy* d : run.engine.findObjectsOfType<drone_enemy>()) {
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
    if (!anyWithin(dronesAt(run), x, z, r) && !anyWithin(robotsAt(run), x, z, robots)) return true;
    run.step();
  }
  return false;
});

const SectionRun::AddVerb unseen("unseen", [](SectionRun& run, const std::vector<std::string>&) {
  return run.tally[kSightings] == 0;
});
}  // namespace
