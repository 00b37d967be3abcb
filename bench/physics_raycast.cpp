// 10,000 masked raycasts in a level-sized static world, through the engine and through Bullet
// directly with the same shapes, so the wrapper's cost shows as a ratio.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace {

// Casts the same 10,000 short sight rays through the engine and through bare Bullet, in a static
// world of 1932 boxes built from one fixed seed. The mask takes in walls, robots and the avatar,
// and leaves out the floor and the props, which still stand in the broadphase. Each benchmark
// fills its world before timing begins and then repeats the full set of rays. Both report hits per
// pass, so a difference there means the two are not answering the same question.
constexpr uint32_t kSight = 2108416u;  // layers 10, 11, 13, 21
constexpr int kRays = 10000;

// Sizes are full edge lengths, yaw is in degrees about y, and layer is a bit number, not a mask.
struct BoxSpec {
  tv::Vec3 pos, size;
  float yaw;
  int layer;
};
struct RaySpec {
  tv::Vec3 from, dir;
};

// A 160 m square level: a floor, 1500 walls, 400 props, 30 robots and an avatar.
std::vector<BoxSpec> level() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-78, 78), len(1, 8), yaw(0, 360);
  std::vector<BoxSpec> out;
  out.push_back({{0, -0.5f, 0}, {160, 1, 160}, 0, 8});
  // Walls are 2 high and centred at 1, so they rise from the floor's top at y 0 and cross the
  // rays' height.
  for (int i = 0; i < 1500; ++i) out.push_back({{u(rng), 1, u(rng)}, {len(rng), 2, 0.4f}, yaw(rng), 13});
  for (int i = 0; i < 400; ++i) out.push_back({{u(rng), 0.5f, u(rng)}, {1, 1, 1}, yaw(rng), 0});
  for (int i = 0; i < 30; ++i) out.push_back({{u(rng), 0.5f, u(rng)}, {0.9f, 1, 0.9f}, 0, 10});
  out.push_back({{0, 0.5f, 0}, {0.6f, 1, 0.6f}, 0, 11});
  return out;
}

// Sight rays: 7.5 m from a random spot toward a random nearby spot, at waist height.
std::vector<RaySpec> rays() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-78, 78), d(-1, 1);
  std::vector<RaySpec> out;
  for (int i = 0; i < kRays; ++i) {
    tv::Vec3 dir(d(rng), 0, d(rng));
    // A direction this short cannot be normalized reliably, so it is replaced by the x axis.
    if (glm::length(dir) < 1e-3f) dir = {1, 0, 0};
    out.push_back({{u(rng), 0.7f, u(rng)}, glm::normalize(dir)});
  }
  return out;
}

void BM_EngineRaycast10k(benchmark::State& state) {
  tv::Engine e;
  tv::Physics* physics = tv::Physics::install(e);
  for (const BoxSpec& b : level()) {
    tv::GameObject* go = e.createObject("b");
    go->layer = b.layer;
    go->transform().setPosition(b.pos);
    go->transform().setEulerAngles({0, b.yaw, 0});
    go->addComponent<tv::BoxCollider>()->setSize(b.size);
    if (b.layer == 10 || b.layer == 11) go->addComponent<tv::RigidBody>()->isKinematic = true;
  }
  // Done once outside the loop, because nothing moves while the rays are timed.
  physics->syncTransforms();
  auto rs = rays();
  int hits = 0;
  for (auto _ : state) {
    for (const RaySpec& r : rs) {
      tv::RaycastHit hit;
      hits += physics->raycast(r.from, r.dir, 7.5f, kSight, hit);
    }
  }
  benchmark::DoNotOptimize(hits);
  // The total grows with the number of passes, so it is divided back to the hits of one pass.
  state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_EngineRaycast10k)->Unit(benchmark::kMillisecond);

void BM_BulletRaycast10k(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (const BoxSpec& b : level()) {
    // Bullet takes half extents, hence the 0.5.
    auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape.get());
    btQuaternion q(btVector3(0, 1, 0), b.yaw * SIMD_RADS_PER_DEG);
    obj->setWorldTransform(btTransform(q, btVector3(b.pos.x, b.pos.y, b.pos.z)));
    // The layer number becomes a group bit (13 gives 8192), and a mask of -1 leaves the choice to
    // the ray.
    world.addCollisionObject(obj.get(), int(1u << b.layer), -1);
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(obj));
  }
  auto rs = rays();
  int hits = 0;
  for (auto _ : state) {
    for (const RaySpec& r : rs) {
      btVector3 from(r.from.x, r.from.y, r.from.z);
      // Bullet takes two end points; the direction has unit length, so this is the engine's 7.5
      // reach.
      btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * 7.5f;
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      // Bullet checks groups and masks both ways. With every group bit set on the ray, only kSight
      // decides what it can hit.
      cb.m_collisionFilterGroup = -1;
      cb.m_collisionFilterMask = int(kSight);
      world.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_BulletRaycast10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
