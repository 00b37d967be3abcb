// What the security robots cost a frame: one 60 Hz frame (its physics step included) of a level
// section with N robots patrolling, casting their sight rays and drawing their cones, around an
// avatar that stands in a walled room in the middle (so the rays that reach it meet walls). The
// counters give the frame, the share of the 16.7 ms a 60 Hz display allows, and the cost per
// robot over the same section without robots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "opposition/enemySc.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

tv::GameObject* make(tv::Engine& e, const std::string& name, const std::string& tag, tv::Vec3 pos,
                     tv::GameObject* parent = nullptr) {
  tv::GameObject* go = parent ? e.createObject(name, &parent->transform()) : e.createObject(name);
  go->tag = tag;
  go->transform().setPosition(pos);
  return go;
}

void wall(tv::Engine& e, tv::Vec3 centre, tv::Vec3 size) {
  tv::GameObject* w = make(e, "Wall", "Wall", centre);
  w->layer = 13;
  w->addComponent<tv::BoxCollider>()->size = size;
}

// A 40 by 40 section: the robots on a grid, each patrolling its two spawn points and every other
// point of the section (all lie within 35 of each other).
void buildSection(tv::Engine& e, int robots) {
  tv::app::LaunchOptions o;
  o.headless = true;
  tv::app::installServices(e, o);
  e.scenes().createScene("CombineTest");
  PrefKeys::slowmo.set(e.prefs(), 1);
  e.beginAwakeBatch();
  tv::GameObject* floor = make(e, "Floor", "Plane", tv::Vec3(0, -0.1f, 0));
  floor->layer = 8;
  floor->addComponent<tv::BoxCollider>()->size = tv::Vec3(40, 0.2f, 40);
  // The avatar's room.
  wall(e, tv::Vec3(0, 0.75f, 2.5f), tv::Vec3(5, 1.5f, 0.3f));
  wall(e, tv::Vec3(0, 0.75f, -2.5f), tv::Vec3(5, 1.5f, 0.3f));
  wall(e, tv::Vec3(2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  wall(e, tv::Vec3(-2.5f, 0.75f, 0), tv::Vec3(0.3f, 1.5f, 5));
  tv::GameObject* section = make(e, "Scene_Bench", "Untagged", tv::Vec3(0));
  tv::GameObject* group = make(e, "Enemies", "Untagged", tv::Vec3(0), section);
  for (int i = 0; i < robots; ++i) {
    const float x = -15.0f + 5.0f * static_cast<float>(i % 7);
    const float z =
        (i / 7) % 2 == 0 ? -15.0f + 7.5f * static_cast<float>(i / 7) : 15.0f - 7.5f * static_cast<float>(i / 7);
    tv::Vec3 at(x, 0, z);
    if (std::abs(x) < 4 && std::abs(z) < 4) at.z += 6;  // not inside the avatar's room
    tv::GameObject* holder = make(e, "Robot" + std::to_string(i), "Untagged", tv::Vec3(0), group);
    tv::GameObject* r = e.instantiate("securityRobot", &holder->transform());
    if (r) r->transform().setPosition(at);
    make(e, "SpawnA", "EnemyTarget", at, holder);
    make(e, "SpawnB", "EnemyTarget", at + tv::Vec3(0, 0, 4), holder);
  }
  tv::GameObject* player = make(e, "Player", "Player", tv::Vec3(0));
  player->layer = 11;
  player->addComponent<PlayerSkills>();
  auto* capsule = player->addComponent<tv::CapsuleCollider>();
  capsule->center = tv::Vec3(0, 0.5f, 0);
  capsule->radius = 0.3f;
  capsule->height = 1;
  auto* body = player->addComponent<tv::RigidBody>();
  body->isKinematic = true;
  player->addComponent<CubeMover>();
  tv::GameObject* cam = make(e, "Main Camera", "MainCamera", tv::Vec3(-13.5f, 15, -13.5f));
  cam->addComponent<tv::Camera>()->orthographic = true;
  cam->addComponent<Input_script>();
  // No hack button: robots that pass the avatar's room are not hacked, so every frame measured is
  // one of patrolling robots.
  e.endAwakeBatch();
}

void BM_SectionFrameWithRobots(benchmark::State& state) {
  const int robots = static_cast<int>(state.range(0));
  tv::Engine e;
  buildSection(e, robots);
  // Past the start-up: histories sized, patrols under way.
  for (int i = 0; i < 180; ++i) e.frame(kDt);
  double seconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    e.frame(kDt);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  const double ms = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
  state.counters["frame_ms"] = ms;
  state.counters["share_of_60Hz_frame_pct"] = 100 * ms / kFrameBudgetMs;
  int caught = 0;
  for (enemySc* r : e.findObjectsOfType<enemySc>()) caught += r->playerCaught ? 1 : 0;
  state.counters["robots_catching"] = caught;
}
BENCHMARK(BM_SectionFrameWithRobots)->Arg(0)->Arg(10)->Arg(30)->ArgName("robots")->Unit(benchmark::kMicrosecond);

// One robot's own work in a frame, from the 30-robot section less the empty one.
void BM_CostPerRobot(benchmark::State& state) {
  tv::Engine empty, full;
  buildSection(empty, 0);
  buildSection(full, 30);
  for (int i = 0; i < 180; ++i) {
    empty.frame(kDt);
    full.frame(kDt);
  }
  double tEmpty = 0, tFull = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    empty.frame(kDt);
    auto t1 = std::chrono::steady_clock::now();
    full.frame(kDt);
    auto t2 = std::chrono::steady_clock::now();
    tEmpty += std::chrono::duration<double>(t1 - t0).count();
    tFull += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  const double perRobotUs = frames ? (tFull - tEmpty) * 1e6 / static_cast<double>(frames) / 30 : 0;
  state.counters["us_per_robot"] = perRobotUs;
  state.counters["robot_share_of_60Hz_frame_pct_per_robot"] = 100 * perRobotUs / 1000 / kFrameBudgetMs;
}
BENCHMARK(BM_CostPerRobot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
