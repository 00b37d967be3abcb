// 50 agents moving for one frame, through the engine's agents and through a Detour crowd on the
// same nav mesh with the same speed, acceleration and avoidance quality.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace {

// Times one frame of 50 agents crossing a walled floor, once through the engine's nav update and
// once through a Detour crowd. Both runs build the level from a fixed seed and draw starts and
// goals from the same seeded lists, so they ask for the same journeys. The crowd borrows the mesh
// and query that the engine baked, so the level has to be built and flushed before either is
// fetched. An agent that comes within 0.5 of its goal is given another, which keeps the load from
// dying out.
constexpr int kAgents = 50;
constexpr float kDt = 1.0f / 60;

void buildLevel(tv::Engine& e) {
  tv::GameObject* floor = e.createObject("Floor");
  floor->layer = 8;
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<tv::BoxCollider>()->setSize({60, 1, 60});
  std::mt19937 rng(5);
  // Draws inside braces run left to right, so the seed fixes x, z and yaw of each wall for both
  // benchmarks.
  std::uniform_real_distribution<float> u(-25, 25), yaw(0, 180);
  for (int i = 0; i < 40; ++i) {
    tv::GameObject* go = e.createObject("Wall");
    go->layer = 13;
    go->transform().setPosition({u(rng), 1, u(rng)});
    go->transform().setEulerAngles({0, yaw(rng), 0});
    go->addComponent<tv::BoxCollider>()->setSize({4, 2, 0.5f});
  }
}

std::vector<tv::Vec3> spots(unsigned seed, int n) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-27, 27);
  std::vector<tv::Vec3> out;
  for (int i = 0; i < n; ++i) out.push_back({u(rng), 0, u(rng)});
  return out;
}

void BM_EngineAgents50OneFrame(benchmark::State& state) {
  tv::Engine e;
  tv::NavMesh* nav = tv::NavMesh::install(e);
  buildLevel(e);
  nav->flush();
  auto starts = spots(1, kAgents), goals = spots(2, 400);
  std::vector<tv::NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    tv::GameObject* go = e.createObject("Robot");
    go->transform().setPosition(starts[size_t(i)]);
    auto* a = go->addComponent<tv::NavMeshAgent>();
    a->radius = 0.5f;
    a->avoidancePriority = 1 + i % 99;
    a->setDestination(goals[size_t(i)]);
    agents.push_back(a);
  }
  // The first 50 goals were handed out above, so arrivals take index 50 onward and wrap to 0 after
  // 399.
  size_t next = kAgents;
  for (auto _ : state) {
    nav->afterUpdate(e, kDt);
    // Those that arrive walk on, as patrols do (the replanning is part of a frame's cost).
    for (auto* a : agents)
      if (a->remainingDistance() < 0.5f) a->setDestination(goals[next++ % goals.size()]);
  }
}
BENCHMARK(BM_EngineAgents50OneFrame)->Unit(benchmark::kMicrosecond);

void BM_DetourCrowd50OneFrame(benchmark::State& state) {
  tv::Engine e;
  tv::NavMesh* nav = tv::NavMesh::install(e);
  buildLevel(e);
  nav->flush();
  dtNavMesh* mesh = nav->impl().mesh;
  dtNavMeshQuery* query = nav->impl().query;
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(kAgents, 0.5f, mesh);
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 7;
  p.adaptiveRings = 3;
  p.adaptiveDepth = 3;
  // Slot 3 gets the defaults of slot 0 with four values changed; the agents pick it through
  // obstacleAvoidanceType.
  crowd->setObstacleAvoidanceParams(3, &p);
  auto starts = spots(1, kAgents), goals = spots(2, 400);
  const float ext[3] = {2, 4, 2};
  auto target = [&](const tv::Vec3& g, dtPolyRef& ref, float* pt) {
    // Moves a point to the nearest polygon within the half extents of ext, because the crowd wants
    // a polygon reference along with the position.
    query->findNearestPoly(&g.x, ext, crowd->getFilter(0), &ref, pt);
  };
  std::vector<int> ids;
  for (int i = 0; i < kAgents; ++i) {
    dtCrowdAgentParams ap{};
    ap.radius = 0.5f;
    ap.height = 2;
    ap.maxAcceleration = 8;
    ap.maxSpeed = 3.5f;
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    ap.obstacleAvoidanceType = 3;
    ap.separationWeight = 0;
    dtPolyRef ref;
    float pt[3];
    target(starts[size_t(i)], ref, pt);
    int id = crowd->addAgent(pt, &ap);
    target(goals[size_t(i)], ref, pt);
    crowd->requestMoveTarget(id, ref, pt);
    ids.push_back(id);
  }
  size_t next = kAgents;
  for (auto _ : state) {
    crowd->update(kDt, nullptr);
    for (int id : ids) {
      const dtCrowdAgent* ag = crowd->getAgent(id);
      const float* t = ag->targetPos;
      float dx = t[0] - ag->npos[0], dz = t[2] - ag->npos[2];
      // Squared horizontal distance, so 0.25 is the same 0.5 arrival limit as in the engine's run.
      if (dx * dx + dz * dz < 0.25f) {
        dtPolyRef ref;
        float pt[3];
        target(goals[next++ % goals.size()], ref, pt);
        crowd->requestMoveTarget(id, ref, pt);
      }
    }
  }
  // The crowd refers to the engine's mesh, so it is freed while e still exists.
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowd50OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
