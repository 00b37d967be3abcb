// One physics step with 100 kinematic bodies in contact (with each other and the floor), as the
// engine runs it (sync, contact tracking, hooks) and as bare Bullet collision detection.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/FrameTiming.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace {

// Compares a physics step of the engine with the same collision work in bare Bullet, in two
// scenes: 100 spheres packed on a floor, and 30 robots circling among 2000 static walls. The
// shared position functions turn a body index and a tick into a place, so the engine and Bullet
// worlds follow the same motion. Each world does its setup in the constructor, and its step moves
// the bodies before looking for contacts. The paired benchmarks run both kinds of world in one
// loop and report their ratio.
constexpr int kSide = 10;  // 10 x 10 bodies
constexpr float kRadius = 0.5f;
// The spheres are 1.0 across, so grid neighbours overlap by 0.02. The sway shifts each by at most
// 0.005 an axis, so they stay in contact: 180 neighbour pairs and 100 with the floor.
constexpr float kSpacing = 0.98f;  // neighbours overlap a little

// The index gives the column and the row: body 23 stands at x 3 x 0.98 = 2.94 and z 2 x 0.98 =
// 1.96, before the sway.
tv::Vec3 spot(int i, long tick) {
  float x = (i % kSide) * kSpacing, z = (i / kSide) * kSpacing;
  // A small sway so that every step has moving bodies and fresh contact points.
  float s = 0.005f * std::sin(0.1f * float(tick) + float(i));
  // The height equals the radius, so each sphere rests exactly on the floor's top at y 0.
  return {x + s, kRadius, z - s};
}

// The hook only adds one, so the extra time in the run with hooks is mostly the engine's cost of
// calling it.
struct Counter : tv::Behaviour {
  long n = 0;
  void onCollisionStay(const tv::Collision&) override { ++n; }
};

// The engine's world of 100 kinematic bodies; `step` moves them and runs one physics step.
struct EngineKinematic {
  tv::Engine e;
  // The initializer uses e, so e has to stay declared above it.
  tv::Physics* physics = tv::Physics::install(e);
  std::vector<tv::GameObject*> bodies;
  long tick = 0;
  explicit EngineKinematic(bool hooks) {
    tv::GameObject* floor = e.createObject("Floor");
    floor->layer = 8;
    floor->transform().setPosition({5, -0.5f, 5});
    floor->addComponent<tv::BoxCollider>()->setSize({40, 1, 40});
    for (int i = 0; i < kSide * kSide; ++i) {
      tv::GameObject* go = e.createObject("Robot");
      go->layer = 10;
      go->transform().setPosition(spot(i, 0));
      go->addComponent<tv::SphereCollider>()->setRadius(kRadius);
      auto* rb = go->addComponent<tv::RigidBody>();
      rb->isKinematic = true;
      if (hooks) go->addComponent<Counter>();
      bodies.push_back(go);
    }
    // A first step before timing takes in the new bodies and their first contacts, so the loop
    // measures steps of a running world.
    physics->physicsStep(e, 1.0f / 60);
  }
  void step() {
    // The tick advances first, so the first timed step already moves the bodies away from their
    // places at tick 0.
    ++tick;
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->transform().setPosition(spot(int(i), tick));
    physics->physicsStep(e, 1.0f / 60);
  }
};

void engineStep(benchmark::State& state, bool hooks) {
  EngineKinematic w(hooks);
  for (auto _ : state) w.step();
  // Read once after the loop, so it is the pair count left by the last step.
  state.counters["pairs"] = double(w.physics->contactPairCount());
}

void BM_EngineStep100Kinematic(benchmark::State& state) { engineStep(state, false); }
BENCHMARK(BM_EngineStep100Kinematic)->Unit(benchmark::kMicrosecond);

void BM_EngineStep100KinematicWithHooks(benchmark::State& state) { engineStep(state, true); }
BENCHMARK(BM_EngineStep100KinematicWithHooks)->Unit(benchmark::kMicrosecond);

// The same work in Bullet alone: move the objects, find overlapping pairs, run the narrow phase and
// read off the touching pairs.
struct BulletKinematic {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  // Built from the addresses of the members above, so their order matters.
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  // Half extents, matching the engine's floor of 40 x 1 x 40.
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btCollisionObject floor;
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> objs;
  long tick = 0, touching = 0;
  BulletKinematic() {
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, -0.5f, 5)));
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&floor);
    for (int i = 0; i < kSide * kSide; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&sphere);
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      // The dispatcher skips a pair when both bodies are inactive, so the spheres are kept from
      // going to sleep.
      o->setActivationState(DISABLE_DEACTIVATION);
      tv::Vec3 p = spot(i, 0);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // The default group and mask let kinematic bodies pair with each other as well as with the
      // floor.
      world.addCollisionObject(o.get());
      objs.push_back(std::move(o));
    }
  }
  void step() {
    ++tick;
    for (size_t i = 0; i < objs.size(); ++i) {
      tv::Vec3 p = spot(int(i), tick);
      objs[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Setting the transform does not move the box the broadphase holds. Without this the pair
      // search below would work from old places.
      world.updateSingleAabb(objs[i].get());
    }
    // Pairs come first, then the narrow phase, which fills the manifolds counted below.
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(world.getPairCache(), world.getDispatchInfo(), &dispatcher);
    touching = 0;
    // A manifold can outlive the contact or hold points that are still apart. A pair therefore
    // counts once, at its first point no farther than 0.01, and the break keeps more points from
    // counting it again.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      for (int k = 0; k < pm->getNumContacts(); ++k)
        if (pm->getContactPoint(k).getDistance() <= 0.01f) {
          ++touching;
          break;
        }
    }
  }
};

void BM_BulletStep100Kinematic(benchmark::State& state) {
  BulletKinematic w;
  for (auto _ : state) w.step();
  state.counters["pairs"] = double(w.touching);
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
    // The radius grows with the square root of the index, which spreads the walls evenly over the
    // area: wall 500 lies at 3 + 75 x 0.5 = 40.5. The largest radius stays below 78, inside the
    // floor's edge at 80.
    float a = float(i) * 2.399f, r = 3 + 75 * std::sqrt(float(i) / 2000);
    out.push_back({{r * std::cos(a), 1, r * std::sin(a)}, {2, 2, 0.4f}, float(i % 180)});
  }
  return out;
}

tv::Vec3 robotSpot(int i, long tick) {
  // Thirty steps of 0.2094 radians make about one full turn, so the robots stand about 8.4 apart
  // on a ring of radius 40. Each tick turns them all by 0.002 radians, or 0.08 along the ring, so
  // they meet walls but not each other.
  float a = float(i) * 0.2094f + 0.002f * float(tick);
  return {40 * std::cos(a), 0.5f, 40 * std::sin(a)};
}

struct EngineLevel {
  tv::Engine e;
  tv::Physics* physics = tv::Physics::install(e);
  std::vector<tv::GameObject*> robots;
  long tick = 0;
  EngineLevel() {
    for (const LevelBox& b : levelBoxes()) {
      tv::GameObject* go = e.createObject("Wall");
      go->layer = 13;
      go->transform().setPosition(b.pos);
      go->transform().setEulerAngles({0, b.yaw, 0});
      // These get a collider but no rigid body; only the robots below have one.
      go->addComponent<tv::BoxCollider>()->setSize(b.size);
    }
    for (int i = 0; i < 30; ++i) {
      tv::GameObject* go = e.createObject("Robot");
      go->layer = 10;
      go->transform().setPosition(robotSpot(i, 0));
      go->addComponent<tv::SphereCollider>()->setRadius(kRadius);
      go->addComponent<tv::RigidBody>()->isKinematic = true;
      robots.push_back(go);
    }
    // Taking in the 2001 static colliders happens here and stays out of the timed steps.
    physics->physicsStep(e, 1.0f / 60);
  }
  void step() {
    ++tick;
    for (size_t i = 0; i < robots.size(); ++i) robots[i]->transform().setPosition(robotSpot(int(i), tick));
    physics->physicsStep(e, 1.0f / 60);
  }
};

void BM_EngineStepLevel2000Static30Robots(benchmark::State& state) {
  EngineLevel w;
  for (auto _ : state) w.step();
  state.counters["pairs"] = double(w.physics->contactPairCount());
}
BENCHMARK(BM_EngineStepLevel2000Static30Robots)->Unit(benchmark::kMicrosecond);

struct BulletLevel {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> robots;
  long tick = 0;
  BulletLevel() {
    for (const LevelBox& b : levelBoxes()) {
      auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape.get());
      o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw * SIMD_RADS_PER_DEG),
                                       btVector3(b.pos.x, b.pos.y, b.pos.z)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // The mask leaves out the static group, so walls that cross each other or the floor make no
      // pairs. Robots use the default group and still pair with them.
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      shapes.push_back(std::move(shape));
      statics.push_back(std::move(o));
    }
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < 30; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&sphere);
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      o->setActivationState(DISABLE_DEACTIVATION);
      // Robots enter at the origin; the first step puts them on their ring.
      world.addCollisionObject(o.get());
      robots.push_back(std::move(o));
    }
  }
  void step() {
    ++tick;
    for (size_t i = 0; i < robots.size(); ++i) {
      tv::Vec3 p = robotSpot(int(i), tick);
      robots[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Only the 30 robots refresh their boxes; the static ones keep those they got when added.
      world.updateSingleAabb(robots[i].get());
    }
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(world.getPairCache(), world.getDispatchInfo(), &dispatcher);
  }
};

void BM_BulletStepLevel2000Static30Robots(benchmark::State& state) {
  BulletLevel w;
  for (auto _ : state) w.step();
}
BENCHMARK(BM_BulletStepLevel2000Static30Robots)->Unit(benchmark::kMicrosecond);

// The wrapper's ratios in one run: a step of the engine's world and one of the bare library's,
// taken in turn, so a busy machine slows both alike.
template <class EngineWorld, class BulletWorld>
void pairedRatio(benchmark::State& state, EngineWorld& mine, BulletWorld& raw) {
  bench_alloc::PairedTiming t;
  // The order of the two calls carries meaning: the first is read back as withoutMs and the second
  // as withMs. Swapping them would turn the ratio upside down.
  for (auto _ : state) t.measure([&] { raw.step(); }, [&] { mine.step(); });
  state.counters["engine_us"] = t.withMs() * 1000;
  state.counters["bullet_us"] = t.withoutMs() * 1000;
  // A zero Bullet time gives a ratio of 0 and no division. Otherwise 30 us against 20 us would
  // show as 1.5.
  state.counters["ratio_engine_to_bullet"] = t.withoutMs() > 0 ? t.withMs() / t.withoutMs() : 0;
}

void BM_RatioLevel2000Static30Robots(benchmark::State& state) {
  EngineLevel mine;
  BulletLevel raw;
  pairedRatio(state, mine, raw);
}
BENCHMARK(BM_RatioLevel2000Static30Robots)->Unit(benchmark::kMicrosecond);

void BM_Ratio100Kinematic(benchmark::State& state) {
  // Built without hooks, because the Bullet side has no callback to match them.
  EngineKinematic mine(false);
  BulletKinematic raw;
  pairedRatio(state, mine, raw);
}
BENCHMARK(BM_Ratio100Kinematic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
