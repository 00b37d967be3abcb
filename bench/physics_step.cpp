// One physics step with 100 kinematic bodies in contact (with each other and the floor), as the
// engine runs it (sync, contact tracking, hooks) and as bare Bullet collision detection.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 bodies
constexpr float kRadius = 0.5f;
constexpr float kSpacing = 0.98f;  // neighbours overlap a little

tv::Vec3 spot(int i, long tick) {
  float x = (i % kSide) * kSpacing, z = (i / kSide) * kSpacing;
  // A small sway so that every step has moving bodies and fresh contact points.
  float s = 0.005f * std::sin(0.1f * float(tick) + float(i));
  return {x + s, kRadius, z - s};
}

struct Counter : tv::Behaviour {
  long n = 0;
  void onCollisionStay(const tv::Collision&) override { ++n; }
};

void engineStep(benchmark::State& state, bool hooks) {
  tv::Engine e;
  tv::Physics* physics = tv::Physics::install(e);
  tv::GameObject* floor = e.createObject("Floor");
  floor->layer = 8;
  floor->transform().setPosition({5, -0.5f, 5});
  floor->addComponent<tv::BoxCollider>()->size = {40, 1, 40};
  std::vector<tv::GameObject*> bodies;
  for (int i = 0; i < kSide * kSide; ++i) {
    tv::GameObject* go = e.createObject("Robot");
    go->layer = 10;
    go->transform().setPosition(spot(i, 0));
    go->addComponent<tv::SphereCollider>()->radius = kRadius;
    auto* rb = go->addComponent<tv::RigidBody>();
    rb->isKinematic = true;
    if (hooks) go->addComponent<Counter>();
    bodies.push_back(go);
  }
  long tick = 0;
  physics->physicsStep(e, 1.0f / 60);
  for (auto _ : state) {
    ++tick;
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->transform().setPosition(spot(int(i), tick));
    physics->physicsStep(e, 1.0f / 60);
  }
  state.counters["pairs"] = double(physics->contactPairCount());
}

void BM_EngineStep100Kinematic(benchmark::State& state) { engineStep(state, false); }
BENCHMARK(BM_EngineStep100Kinematic)->Unit(benchmark::kMicrosecond);

void BM_EngineStep100KinematicWithHooks(benchmark::State& state) { engineStep(state, true); }
BENCHMARK(BM_EngineStep100KinematicWithHooks)->Unit(benchmark::kMicrosecond);

// The same work in Bullet alone: move the objects, find overlapping pairs, run the narrow phase and
// read off the touching pairs.
void BM_BulletStep100Kinematic(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btBoxShape floorShape(btVector3(20, 0.5f, 20));
  btCollisionObject floor;
  floor.setCollisionShape(&floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, -0.5f, 5)));
  floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&floor);
  btSphereShape sphere(kRadius);
  std::vector<std::unique_ptr<btCollisionObject>> objs;
  for (int i = 0; i < kSide * kSide; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&sphere);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o->setActivationState(DISABLE_DEACTIVATION);
    tv::Vec3 p = spot(i, 0);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.addCollisionObject(o.get());
    objs.push_back(std::move(o));
  }
  long tick = 0, touching = 0;
  for (auto _ : state) {
    ++tick;
    for (size_t i = 0; i < objs.size(); ++i) {
      tv::Vec3 p = spot(int(i), tick);
      objs[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.updateSingleAabb(objs[i].get());
    }
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(world.getPairCache(), world.getDispatchInfo(), &dispatcher);
    touching = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      for (int k = 0; k < pm->getNumContacts(); ++k)
        if (pm->getContactPoint(k).getDistance() <= 0.01f) {
          ++touching;
          break;
        }
    }
  }
  state.counters["pairs"] = double(touching);
}
BENCHMARK(BM_BulletStep100Kinematic)->Unit(benchmark::kMicrosecond);

// A level's worth: 2000 static colliders that nothing moves and 30 robots walking among them.
struct LevelBox {
  tv::Vec3 pos, size;
  float yaw;
};

std::vector<LevelBox> levelBoxes() {
  std::vector<LevelBox> out;
  out.push_back({{0, -0.5f, 0}, {160, 1, 160}, 0});
  for (int i = 0; i < 2000; ++i) {
    float a = float(i) * 2.399f, r = 3 + 75 * std::sqrt(float(i) / 2000);
    out.push_back({{r * std::cos(a), 1, r * std::sin(a)}, {2, 2, 0.4f}, float(i % 180)});
  }
  return out;
}

tv::Vec3 robotSpot(int i, long tick) {
  float a = float(i) * 0.2094f + 0.002f * float(tick);
  return {40 * std::cos(a), 0.5f, 40 * std::sin(a)};
}

void BM_EngineStepLevel2000Static30Robots(benchmark::State& state) {
  tv::Engine e;
  tv::Physics* physics = tv::Physics::install(e);
  for (const LevelBox& b : levelBoxes()) {
    tv::GameObject* go = e.createObject("Wall");
    go->layer = 13;
    go->transform().setPosition(b.pos);
    go->transform().setEulerAngles({0, b.yaw, 0});
    go->addComponent<tv::BoxCollider>()->size = b.size;
  }
  std::vector<tv::GameObject*> robots;
  for (int i = 0; i < 30; ++i) {
    tv::GameObject* go = e.createObject("Robot");
    go->layer = 10;
    go->transform().setPosition(robotSpot(i, 0));
    go->addComponent<tv::SphereCollider>()->radius = kRadius;
    go->addComponent<tv::RigidBody>()->isKinematic = true;
    robots.push_back(go);
  }
  long tick = 0;
  physics->physicsStep(e, 1.0f / 60);
  for (auto _ : state) {
    ++tick;
    for (size_t i = 0; i < robots.size(); ++i) robots[i]->transform().setPosition(robotSpot(int(i), tick));
    physics->physicsStep(e, 1.0f / 60);
  }
  state.counters["pairs"] = double(physics->contactPairCount());
}
BENCHMARK(BM_EngineStepLevel2000Static30Robots)->Unit(benchmark::kMicrosecond);

void BM_BulletStepLevel2000Static30Robots(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const LevelBox& b : levelBoxes()) {
    auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(
        btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw * SIMD_RADS_PER_DEG), btVector3(b.pos.x, b.pos.y, b.pos.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    shapes.push_back(std::move(shape));
    statics.push_back(std::move(o));
  }
  world.setForceUpdateAllAabbs(false);
  btSphereShape sphere(kRadius);
  std::vector<std::unique_ptr<btCollisionObject>> robots;
  for (int i = 0; i < 30; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&sphere);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o->setActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(o.get());
    robots.push_back(std::move(o));
  }
  long tick = 0;
  for (auto _ : state) {
    ++tick;
    for (size_t i = 0; i < robots.size(); ++i) {
      tv::Vec3 p = robotSpot(int(i), tick);
      robots[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.updateSingleAabb(robots[i].get());
    }
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(world.getPairCache(), world.getDispatchInfo(), &dispatcher);
  }
}
BENCHMARK(BM_BulletStepLevel2000Static30Robots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
