#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/scene/Registry.h"

using namespace tv;
using namespace phystest;

namespace {
constexpr uint32_t kSightMask = 2108416u;  // layers 10, 11, 13, 21
}

TEST(PhysicsQueries, SightMaskSeesTheAvatarAndStopsAtWalls) {
  EXPECT_EQ(kSightMask, Physics::layerMask({10, 11, 13, 21}));
  Engine e;
  Physics* physics = Physics::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {40, 1, 40}, 8);
  GameObject* avatar = e.createObject("Avatar");
  avatar->layer = 11;
  avatar->transform().setPosition({0, 0.5f, 7.4f + 0.3f});
  auto* cap = avatar->addComponent<CapsuleCollider>();
  cap->setRadius(0.3f);
  cap->setHeight(1);
  avatar->addComponent<RigidBody>()->isKinematic = true;
  GameObject* wall = box(e, "Wall", {3, 1, 3}, {1, 2, 1}, 13);
  box(e, "Prop", {-3, 1, 3}, {1, 2, 1}, 0);  // not on the mask: sight passes it

  struct Case {
    Vec3 origin, target;
    float reach;
    const char* expect;  // nullptr: no hit
  };
  Vec3 a = avatar->transform().position();
  const Case cases[] = {
      {{0, 0.5f, 0}, a, 7.5f, "Avatar"},           // surface 7.4 away, within reach
      {{0, 0.5f, -0.2f}, a, 7.5f, nullptr},        // surface 7.6 away: out of reach
      {{6, 0.5f, 6}, {0, 0.5f, 0}, 20, "Wall"},    // the wall hides what lies behind it
      {{-6, 0.5f, 6}, {0, 0.5f, 0}, 20, nullptr},  // the prop's layer is not on the mask
      {{0, 5, 0}, {0, -5, 0}, 20, nullptr},        // the floor (layer 8) is not either
      {{3, 1, 0}, {3, 1, 3}, 20, "Wall"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = physics->raycast(c.origin, c.target - c.origin, c.reach, kSightMask, hit);
    if (!c.expect) {
      EXPECT_FALSE(got) << "from " << c.origin.x << "," << c.origin.z << " hit " << (got ? hit.gameObject->name : "");
    } else {
      ASSERT_TRUE(got) << c.expect;
      EXPECT_EQ(hit.gameObject->name, c.expect);
    }
  }
  // The tap ray sees only the floor.
  RaycastHit floorHit;
  ASSERT_TRUE(physics->raycast({3, 10, 3.2f}, {0, -1, 0}, 100, 256u, floorHit));
  EXPECT_EQ(floorHit.gameObject->name, "Floor");
  EXPECT_NEAR(floorHit.point.y, 0, 1e-4f);
  EXPECT_TRUE(math::approxEqual(floorHit.normal, Vec3(0, 1, 0)));
  // Taking the wall away clears the line.
  e.destroyImmediate(wall);
  RaycastHit hit;
  EXPECT_FALSE(physics->raycast({6, 0.5f, 6}, Vec3(0, 0.5f, 0) - Vec3(6, 0.5f, 6), 20, kSightMask, hit));
}

TEST(PhysicsQueries, RaysFromInsideAColliderPassItAndHitTheNext) {
  Engine e;
  Physics* physics = Physics::install(e);
  box(e, "Box", {0, 0, 0}, {2, 2, 2});
  GameObject* s = e.createObject("Sphere");
  s->transform().setPosition({0, 0, 10});
  s->addComponent<SphereCollider>()->setRadius(1);
  GameObject* c = e.createObject("Capsule");
  c->transform().setPosition({0, 0, 20});
  c->addComponent<CapsuleCollider>()->setDirection(2);  // lying along z
  GameObject* m = e.createObject("Mesh");
  m->transform().setPosition({0, 0, 30});
  auto* mesh = m->addComponent<MeshCollider>();
  // A closed box of triangles facing outward.
  std::vector<Vec3> v;
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
  mesh->setMesh(
      v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7});
  box(e, "End", {0, 0, 40}, {2, 2, 2});

  struct Case {
    float z;
    const char* first;
    float distance;
  };
  for (Case k : {Case{0, "Sphere", 9}, Case{10, "Capsule", 9}, Case{20, "Mesh", 9}, Case{30, "End", 9}}) {
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 0, k.z}, {0, 0, 1}, 100, Physics::kAllLayers, hit)) << k.first;
    EXPECT_EQ(hit.gameObject->name, k.first);
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.first;
    EXPECT_TRUE(math::approxEqual(hit.normal, Vec3(0, 0, -1))) << k.first;
  }
  // From outside, the front face of the mesh is hit.
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 25}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject->name, "Mesh");
  EXPECT_NEAR(hit.point.z, 29, 1e-3f);
}

TEST(PhysicsQueries, RaycastAllListsEveryColliderNearestFirstWithItsBody) {
  Engine e;
  Physics* physics = Physics::install(e);
  GameObject* robot = e.createObject("Robot");
  robot->transform().setPosition({0, 0, 5});
  kinematic(robot);
  GameObject* cone = box(e, "Cone", {0, 0, 8}, {2, 2, 2}, 0, true);
  cone->transform().setParent(&robot->transform());
  box(e, "Near", {0, 0, 2}, {1, 1, 1});
  box(e, "Far", {0, 0, 12}, {1, 1, 1});

  auto hits = physics->raycastAll({0, 0, 0}, {0, 0, 1}, 50);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "Near");
  EXPECT_EQ(hits[1].gameObject->name, "Cone");
  EXPECT_EQ(hits[2].gameObject->name, "Far");
  EXPECT_NEAR(hits[1].distance, 7, 1e-4f);
  EXPECT_EQ(hits[1].rigidbodyObject, robot);
  EXPECT_EQ(hits[1].transform(), &robot->transform());
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  // Triggers can be left out per query or for all queries.
  EXPECT_EQ(physics->raycastAll({0, 0, 0}, {0, 0, 1}, 50, Physics::kAllLayers, QueryTriggers::Ignore).size(), 2u);
  physics->queriesHitTriggers = false;
  EXPECT_EQ(physics->raycastAll({0, 0, 0}, {0, 0, 1}, 50).size(), 2u);
}

TEST(PhysicsQueries, SpheresOverlapAndSweepByLayer) {
  Engine e;
  Physics* physics = Physics::install(e);
  box(e, "Wall", {0, 0, 0}, {1, 2, 1}, 13);
  box(e, "Crate", {3, 0, 0}, {1, 1, 1}, 0);
  EXPECT_TRUE(physics->checkSphere({1.2f, 0, 0}, 0.8f, 1u << 13));
  EXPECT_FALSE(physics->checkSphere({1.2f, 0, 0}, 0.8f, 1u << 0));
  EXPECT_FALSE(physics->checkSphere({1.2f, 0, 0}, 0.6f, Physics::kAllLayers));
  auto both = physics->overlapSphere({1.5f, 0, 0}, 1.2f);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->gameObject()->name, "Wall");

  // A sweep starting inside the wall passes it and meets the crate.
  RaycastHit hit;
  ASSERT_TRUE(physics->sphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, 10, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject->name, "Crate");
  EXPECT_NEAR(hit.distance, 2.25f, 0.02f);
}

TEST(PhysicsQueries, BadQueriesFindNothing) {
  Engine e;
  Physics* physics = Physics::install(e);
  box(e, "Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  float nan = std::nanf("");
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 0}, 10, Physics::kAllLayers, hit));
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {nan, 0, 1}, 10, Physics::kAllLayers, hit));
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, -1, Physics::kAllLayers, hit));
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, nan, Physics::kAllLayers, hit));
  EXPECT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, hit));
  EXPECT_FALSE(physics->checkSphere({0, 0, 5}, -1));
  EXPECT_FALSE(physics->sphereCast({0, 0, 0}, 0, {0, 0, 1}, 10, Physics::kAllLayers, hit));
  // A collider with an unusable size still takes part, at the smallest size, and says so.
  GameObject* odd = box(e, "Odd", {0, 0, -5}, {nan, 1, 1});
  (void)odd;
  physics->syncTransforms();
  EXPECT_TRUE(e.log().contains("size that is not usable"));
  GameObject* far = box(e, "Far", {0, 0, 0}, {1, 1, 1}, 40);
  (void)far;
  EXPECT_TRUE(e.log().contains("outside 0..31"));
}

TEST(PhysicsQueries, MovesShowAtTheNextStepOrOnSync) {
  Engine e;
  Physics* physics = Physics::install(e);
  GameObject* b = box(e, "Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
  b->transform().setPosition({0, 0, 8});
  b->getComponent<BoxCollider>()->setSize({1, 1, 3});
  physics->syncTransforms();
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  b->transform().setPosition({0, 0, 20});
  step(e);
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
}

// The step's sync visits only the colliders that spoke; every way a standing collider can change
// must make it speak. A wall three objects deep, on layer 8, 4.5 ahead of a ray along +z.
TEST(PhysicsQueries, EveryChangeToAStandingColliderShowsAtTheNextStep) {
  struct World {
    GameObject *holder, *mid, *wall;
    BoxCollider* box;
  };
  struct Case {
    const char* what;
    std::function<void(Engine&, World&)> change;
    float distance;  // of the hit after the change; < 0: no hit
  };
  const Case cases[] = {
      {"the root moved",
       [](Engine&, World& w) {
         w.holder->transform().setPosition({0, 0, 2});
       },
       6.5f},
      {"the wall moved, then the root (the wall was dirty already)",
       [](Engine&, World& w) {
         w.wall->transform().setLocalPosition({0, 0, 6});
         w.holder->transform().setPosition({0, 0, 1});
       },
       6.5f},
      {"the middle moved, was read, moved again",
       [](Engine&, World& w) {
         w.mid->transform().setLocalPosition({0, 0, 1});
         (void)w.mid->transform().localToWorld();
         w.mid->transform().setLocalPosition({0, 0, 2});
       },
       6.5f},
      {"reparented under an object further on",
       [](Engine& e, World& w) {
         GameObject* other = e.createObject("Other");
         other->transform().setPosition({0, 0, 3});
         w.wall->transform().setParent(&other->transform(), false);
       },
       7.5f},
      {"its layer changed", [](Engine&, World& w) { w.wall->layer = 9; }, -1},
      {"it became a trigger", [](Engine&, World& w) { w.box->setIsTrigger(true); }, -1},
      {"its centre moved",
       [](Engine&, World& w) {
         w.box->setCenter({0, 0, -1});
       },
       3.5f},
      {"a scene field resized it",
       [](Engine&, World& w) {
         BindContext ctx;
         const TypeInfo* info = ComponentRegistry::global().find("BoxCollider");
         ASSERT_NE(info, nullptr);
         EXPECT_TRUE(info->field("size")->read(*w.box, Json::array({1, 1, 3}), ctx));
       },
       3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    Physics* physics = Physics::install(e);
    World w;
    w.holder = e.createObject("Holder");
    w.mid = e.createObject("Mid", &w.holder->transform());
    w.wall = box(e, "Wall", {0, 0, 5}, {1, 1, 1}, 8);
    w.wall->transform().setParent(&w.mid->transform());
    w.box = w.wall->getComponent<BoxCollider>();
    step(e, 2);
    RaycastHit hit;
    const uint32_t mask = Physics::layerMask({8});
    ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 20, mask, hit, QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    c.change(e, w);
    // A query between steps syncs only what bodies carry and what is new; the step still sees it.
    e.frame(0);
    physics->raycast({0, 0, 0}, {0, 0, 1}, 20, mask, hit, QueryTriggers::Ignore);
    step(e);
    bool hits = physics->raycast({0, 0, 0}, {0, 0, 1}, 20, mask, hit, QueryTriggers::Ignore);
    if (c.distance < 0) {
      EXPECT_FALSE(hits);
    } else {
      ASSERT_TRUE(hits);
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
  }
}

TEST(PhysicsQueries, MeshCollidersKeepTheirTrianglesWhenCopied) {
  Engine e;
  Physics* physics = Physics::install(e);
  GameObject* ramp = e.createObject("Ramp");
  auto* mesh = static_cast<MeshCollider*>(ramp->addComponent("MeshCollider"));
  ASSERT_NE(mesh, nullptr);
  // One upward-facing square at y = 1 (wound so that cross(b - a, c - a) points up).
  mesh->setMesh({{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}, {0, 2, 1, 1, 2, 3});
  GameObject* copy = e.clone(ramp);
  copy->transform().setPosition({10, 0, 0});
  physics->syncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({10, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject, copy);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  // Seen from below, the square shows its back and lets the ray through.
  EXPECT_FALSE(physics->raycast({0, -5, 0}, {0, 1, 0}, 10, Physics::kAllLayers, hit));
}

TEST(PhysicsQueries, ARayFanGivesEveryRayWhatItsOwnRaycastGives) {
  Engine e;
  Physics* physics = Physics::install(e);
  constexpr uint32_t kWalls = (1u << 13) | (1u << 21);
  box(e, "Floor", {0, -0.5f, 0}, {40, 1, 40}, 8);
  box(e, "Ahead", {0, 0.5f, 4}, {6, 2, 0.3f}, 13);
  GameObject* turned = box(e, "Turned", {-3, 0.5f, 2}, {3, 2, 0.3f}, 21);
  turned->transform().setEulerAngles({0, 35, 0});
  box(e, "Behind", {0, 0.5f, 3}, {1, 2, 0.3f}, 13);  // nearer than "Ahead": it hides it in the middle
  box(e, "Twin", {0, 0.5f, 3}, {1, 2, 0.3f}, 13);    // the same faces as "Behind": the lower id wins
  box(e, "Trigger", {2, 0.5f, 1.5f}, {1, 2, 1}, 13, true);
  box(e, "Prop", {1, 0.5f, 1}, {0.5f, 2, 0.5f}, 0);  // off the mask
  GameObject* post = e.createObject("Post");
  post->layer = 13;
  post->transform().setPosition({3, 0.5f, 3});
  post->addComponent<CapsuleCollider>()->setRadius(0.4f);
  GameObject* ball = e.createObject("Ball");
  ball->layer = 21;
  ball->transform().setPosition({-1.5f, 0.5f, 1});
  ball->addComponent<SphereCollider>()->setRadius(0.3f);
  step(e);

  struct Case {
    Vec3 from;
    float yaw;  // where the fan looks
    float reach;
    QueryTriggers triggers;
  };
  const Case cases[] = {
      {{0, 0.5f, 0}, 0, 7.5f, QueryTriggers::Ignore},
      {{0, 0.5f, 0}, 0, 7.5f, QueryTriggers::Collide},  // the trigger counts
      {{0, 0.5f, 0}, 40, 2.5f, QueryTriggers::Ignore},  // short: some walls out of reach
      {{0.5f, 0.5f, -1}, -30, 7.5f, QueryTriggers::Ignore},
      {{0, 0.5f, 0}, 180, 7.5f, QueryTriggers::Ignore},  // nothing that way
      {{0, 0.5f, 3}, 0, 7.5f, QueryTriggers::Ignore},    // from inside a wall: it is passed
      {{-3, 0.5f, 2}, 90, 7.5f, QueryTriggers::Ignore},  // from inside the turned wall
      {{20, 0.5f, 20}, 225, 40, QueryTriggers::Ignore},  // from far off, across everything
  };
  RayFanKeep keep;
  for (const Case& c : cases) {
    std::vector<Vec3> dirs;
    for (int i = 0; i <= 12; ++i) {
      const float a = (c.yaw - 30 + 5.0f * static_cast<float>(i)) * kDeg2Rad;
      dirs.emplace_back(std::sin(a), 0, std::cos(a));
    }
    dirs.emplace_back(0, 0, 0);                                                            // no direction: no hit
    dirs.emplace_back(std::sin(c.yaw * kDeg2Rad) * 3, 0, std::cos(c.yaw * kDeg2Rad) * 3);  // not unit
    std::vector<RaycastHit> fan(dirs.size()), kept(dirs.size());
    const int got = physics->raycastFan(c.from, dirs, c.reach, kWalls, fan, c.triggers);
    // Twice through the same keep: gathered, then cast from what it kept.
    physics->raycastFan(c.from, dirs, c.reach, kWalls, kept, c.triggers, &keep);
    EXPECT_EQ(physics->raycastFan(c.from, dirs, c.reach, kWalls, kept, c.triggers, &keep), got);
    int hits = 0;
    for (size_t i = 0; i < dirs.size(); ++i) {
      RaycastHit one;
      const bool hit = physics->raycast(c.from, dirs[i], c.reach, kWalls, one, c.triggers);
      hits += hit ? 1 : 0;
      for (const RaycastHit* h : {&fan[i], &kept[i]}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.z << " yaw " << c.yaw << " ray " << i);
        ASSERT_EQ(h->collider, hit ? one.collider : nullptr) << (hit ? one.gameObject->name : "no hit");
        if (!hit) continue;
        EXPECT_EQ(h->distance, one.distance);
        EXPECT_EQ(h->point, one.point);
        EXPECT_EQ(h->normal, one.normal);
        EXPECT_EQ(h->gameObject, one.gameObject);
      }
    }
    EXPECT_EQ(got, hits);
  }
  // A wall that moves, comes or goes is seen by the next fan through the same keep.
  const Vec3 ahead(0, 0, 1);
  std::vector<Vec3> one{ahead};
  std::vector<RaycastHit> h(1);
  physics->raycastFan({0, 0.5f, 0}, one, 7.5f, kWalls, h, QueryTriggers::Ignore, &keep);
  ASSERT_NE(h[0].collider, nullptr);
  const float before = h[0].distance;
  GameObject* nearer = box(e, "Nearer", {0, 0.5f, 1}, {1, 2, 0.2f}, 13);
  step(e);
  physics->raycastFan({0, 0.5f, 0}, one, 7.5f, kWalls, h, QueryTriggers::Ignore, &keep);
  ASSERT_NE(h[0].collider, nullptr);
  EXPECT_EQ(h[0].gameObject, nearer);
  nearer->transform().setPosition({0, 0.5f, 2});
  step(e);
  physics->raycastFan({0, 0.5f, 0}, one, 7.5f, kWalls, h, QueryTriggers::Ignore, &keep);
  EXPECT_NEAR(h[0].distance, 1.9f, 1e-4f);
  e.destroyImmediate(nearer);
  physics->raycastFan({0, 0.5f, 0}, one, 7.5f, kWalls, h, QueryTriggers::Ignore, &keep);
  ASSERT_NE(h[0].collider, nullptr);
  EXPECT_EQ(h[0].distance, before);
}
