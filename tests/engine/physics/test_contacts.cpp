#include "PhysicsFixture.h"

using namespace tv;
using namespace phystest;

namespace {

struct Pair {
  GameObject* robot;  // body on the root, sphere on a child
  GameObject* sphere;
  GameObject* avatar;  // kinematic capsule
  ContactLog* robotLog;
  ContactLog* sphereLog;
  ContactLog* avatarLog;
};

Pair makePair(Engine& e) {
  Pair p;
  p.robot = e.createObject("Robot");
  p.robot->transform().setPosition({-3, 0.5f, 0});
  kinematic(p.robot);
  p.robotLog = p.robot->addComponent<ContactLog>();
  p.sphere = e.createObject("Body", &p.robot->transform());
  p.sphere->addComponent<SphereCollider>()->setRadius(0.5f);
  p.sphereLog = p.sphere->addComponent<ContactLog>();
  p.avatar = e.createObject("Avatar");
  p.avatar->layer = 11;
  p.avatar->transform().setPosition({0, 0.5f, 0});
  auto* cap = p.avatar->addComponent<CapsuleCollider>();
  cap->setRadius(0.3f);
  cap->setHeight(1);
  kinematic(p.avatar);
  p.avatarLog = p.avatar->addComponent<ContactLog>();
  return p;
}

// Throws its contact's other object away at once.
class Destroyer : public Behaviour {
 public:
  void onCollisionEnter(const Collision& c) override { engine().destroyImmediate(c.gameObject); }
};

// Turns another behaviour on when it is first touched.
class Enabler : public Behaviour {
 public:
  Behaviour* target = nullptr;
  void onCollisionEnter(const Collision&) override { target->setEnabled(true); }
};

}  // namespace

TEST(PhysicsContacts, KinematicPairsReportEnterStayExitToBothSides) {
  Engine e;
  Physics::install(e);
  Pair p = makePair(e);
  step(e);
  EXPECT_TRUE(p.avatarLog->seen.empty());
  // Moved by code into the avatar, then away again.
  p.robot->transform().setPosition({-0.7f, 0.5f, 0});
  step(e);
  EXPECT_EQ(p.avatarLog->seen, std::vector<std::string>{"collision:enter:Body"});
  EXPECT_EQ(p.sphereLog->seen, std::vector<std::string>{"collision:enter:Avatar"});
  // The body's object hears about its child collider too.
  EXPECT_EQ(p.robotLog->seen, std::vector<std::string>{"collision:enter:Avatar"});
  step(e, 3);
  EXPECT_EQ(p.avatarLog->count("collision:stay:Body"), 3);
  EXPECT_EQ(p.robotLog->count("collision:stay:Avatar"), 3);
  p.robot->transform().setPosition({-3, 0.5f, 0});
  step(e);
  EXPECT_EQ(p.avatarLog->seen.back(), "collision:exit:Body");
  EXPECT_EQ(p.sphereLog->seen.back(), "collision:exit:Avatar");
  size_t n = p.avatarLog->seen.size();
  step(e, 2);
  EXPECT_EQ(p.avatarLog->seen.size(), n);
}

TEST(PhysicsContacts, ContactCarriesTheOtherSideAndANormalTowardTheReceiver) {
  Engine e;
  Physics::install(e);
  Pair p = makePair(e);
  struct Grab : Behaviour {
    Collision last;
    void onCollisionEnter(const Collision& c) override { last = c; }
  };
  auto* grab = p.avatar->addComponent<Grab>();
  p.robot->transform().setPosition({-0.75f, 0.5f, 0});
  step(e);
  ASSERT_NE(grab->last.collider, nullptr);
  EXPECT_EQ(grab->last.gameObject, p.sphere);
  EXPECT_EQ(grab->last.rigidbody, p.robot->getComponent<RigidBody>());
  ASSERT_FALSE(grab->last.contacts.empty());
  EXPECT_GT(grab->last.contacts[0].normal.x, 0.9f);  // pushes the avatar away from the robot (+x)
}

// A robot's body sphere against the walls and floor boxes: faces, an edge, a corner, a centre
// already inside the box, just out of reach, and a turned box, each with the normal the sphere is
// pushed along.
TEST(PhysicsContacts, ASphereMeetsABoxOnItsFacesEdgesAndCornersAndFromInside) {
  struct Case {
    const char* what;
    Vec3 at;     // the sphere's centre in the box's frame
    float turn;  // the box's turn about y, degrees
    bool touches;
    Vec3 normal;  // toward the sphere, in the box's frame
  };
  const float d = 1 / std::sqrt(2.0f), c = 1 / std::sqrt(3.0f);
  const Case cases[] = {
      {"side face", {1.4f, 0, 0}, 0, true, {1, 0, 0}},
      {"top face", {0.3f, 0.9f, 1.0f}, 0, true, {0, 1, 0}},
      {"edge", {1.3f, 0.8f, 0}, 0, true, {d, d, 0}},
      {"corner", {1.25f, 0.75f, 2.25f}, 0, true, {c, c, c}},
      {"centre inside, by the far face", {0, 0, 1.8f}, 0, true, {0, 0, 1}},
      {"a tenth out of reach", {1.6f, 0, 0}, 0, false, {0, 0, 0}},
      {"turned box, side face", {1.4f, 0, 0}, 30, true, {1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine e;
    Physics::install(e);
    GameObject* wall = box(e, "Wall", {0, 0, 0}, {2, 1, 4});
    const Quat turn = glm::angleAxis(glm::radians(k.turn), Vec3(0, 1, 0));
    wall->transform().setRotation(turn);
    GameObject* ball = e.createObject("Ball");
    ball->transform().setPosition(turn * k.at);
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    kinematic(ball);
    struct Grab : Behaviour {
      std::vector<Collision> seen;
      void onCollisionEnter(const Collision& col) override { seen.push_back(col); }
    };
    auto* grab = ball->addComponent<Grab>();
    step(e);
    ASSERT_EQ(grab->seen.size(), k.touches ? 1u : 0u);
    if (!k.touches) continue;
    ASSERT_FALSE(grab->seen[0].contacts.empty());
    const Vec3 n = glm::inverse(turn) * grab->seen[0].contacts[0].normal;
    EXPECT_NEAR(n.x, k.normal.x, 0.02f);
    EXPECT_NEAR(n.y, k.normal.y, 0.02f);
    EXPECT_NEAR(n.z, k.normal.z, 0.02f);
    // The point lies where the two meet: within the sphere's reach of its centre.
    EXPECT_LE(glm::distance(grab->seen[0].contacts[0].point, ball->transform().position()), 0.51f);
  }
}

TEST(PhysicsContacts, DisablingDropsContactsWithoutExitAndReenablingEntersAgain) {
  Engine e;
  Physics::install(e);
  Pair p = makePair(e);
  p.robot->transform().setPosition({-0.7f, 0.5f, 0});
  step(e, 2);
  ASSERT_TRUE(p.avatarLog->has("collision:enter:Body"));
  auto* cap = p.avatar->getComponent<CapsuleCollider>();
  cap->setEnabled(false);
  step(e, 2);
  for (auto* log : {p.avatarLog, p.sphereLog, p.robotLog})
    EXPECT_FALSE(log->has("collision:exit:Avatar") || log->has("collision:exit:Body"));
  cap->setEnabled(true);
  step(e);
  EXPECT_EQ(p.avatarLog->count("collision:enter:Body"), 2);
  // Same for a whole object going inactive.
  p.sphere->setActive(false);
  step(e);
  p.sphere->setActive(true);
  step(e);
  EXPECT_EQ(p.avatarLog->count("collision:enter:Body"), 3);
  EXPECT_EQ(p.avatarLog->count("collision:exit:Body"), 0);
  // A disabled behaviour is told nothing.
  p.avatarLog->setEnabled(false);
  size_t n = p.avatarLog->seen.size();
  step(e, 2);
  EXPECT_EQ(p.avatarLog->seen.size(), n);
}

TEST(PhysicsContacts, ObjectPlacedInsideATriggerEntersAtTheNextStep) {
  Engine e;
  Physics::install(e);
  GameObject* zone = box(e, "Checkpoint", {10, 1, 0}, {2, 2, 2}, 0, true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  Pair p = makePair(e);
  step(e);
  p.avatar->transform().setPosition({10, 1, 0});  // a teleport: no path between
  EXPECT_TRUE(zoneLog->seen.empty());
  step(e);
  EXPECT_EQ(zoneLog->seen, std::vector<std::string>{"trigger:enter:Avatar"});
  EXPECT_EQ(p.avatarLog->seen, std::vector<std::string>{"trigger:enter:Checkpoint"});
  step(e);
  EXPECT_EQ(zoneLog->seen.back(), "trigger:stay:Avatar");
  p.avatar->transform().setPosition({0, 0.5f, 0});
  step(e);
  EXPECT_EQ(zoneLog->seen.back(), "trigger:exit:Avatar");
  // Two colliders that nothing moves never meet, inside or not.
  GameObject* prop = box(e, "Prop", {10, 1, 0}, {0.5f, 0.5f, 0.5f});
  (void)prop;
  size_t n = zoneLog->seen.size();
  step(e, 2);
  EXPECT_EQ(zoneLog->seen.size(), n);
}

TEST(PhysicsContacts, SizeTriggerFlagAndLayerMatrixChangeAtRunTime) {
  Engine e;
  Physics* physics = Physics::install(e);
  Pair p = makePair(e);
  p.robot->transform().setPosition({-3, 0.5f, 0});
  GameObject* door = box(e, "Door", {1.5f, 0.5f, 0}, {1, 1, 1}, 12);
  step(e);
  EXPECT_TRUE(p.avatarLog->seen.empty());
  door->getComponent<BoxCollider>()->setSize({2.6f, 1, 1});  // now reaches the avatar
  step(e);
  EXPECT_EQ(p.avatarLog->seen.back(), "collision:enter:Door");
  door->getComponent<BoxCollider>()->setIsTrigger(true);
  step(e);
  EXPECT_EQ(p.avatarLog->seen.back(), "trigger:enter:Door");
  EXPECT_FALSE(p.avatarLog->has("collision:exit:Door"));
  door->getComponent<BoxCollider>()->setIsTrigger(false);
  step(e);
  EXPECT_EQ(p.avatarLog->seen.back(), "collision:enter:Door");

  physics->ignoreLayerCollision(11, 12);
  EXPECT_TRUE(physics->getIgnoreLayerCollision(12, 11));
  size_t n = p.avatarLog->seen.size();
  step(e, 2);
  EXPECT_EQ(p.avatarLog->seen.size(), n);  // dropped, like a disabled pair
  physics->ignoreLayerCollision(11, 12, false);
  step(e);
  EXPECT_EQ(p.avatarLog->seen.back(), "collision:enter:Door");
}

TEST(PhysicsContacts, HooksMayDestroyTheOtherSide) {
  Engine e;
  Physics::install(e);
  Pair p = makePair(e);
  p.avatar->addComponent<Destroyer>();
  Ref<GameObject> body(p.sphere);
  p.robot->transform().setPosition({-0.7f, 0.5f, 0});
  step(e);
  EXPECT_FALSE(body);
  EXPECT_TRUE(p.robotLog->has("collision:enter:Avatar"));
  step(e, 2);
  EXPECT_FALSE(p.avatarLog->has("collision:exit:Body"));
}

// Pairs nobody hears are passed over, but only until a hook runs: one may turn a listener on for
// a pair later in the same step.
TEST(PhysicsContacts, AListenerTurnedOnByAHookHearsTheLaterPairsOfThatStep) {
  Engine e;
  Physics::install(e);
  GameObject* a = box(e, "A", {0, 0, 0}, {1, 1, 1});
  kinematic(a);
  kinematic(box(e, "B", {0.9f, 0, 0}, {1, 1, 1}));
  GameObject* late = box(e, "Late", {10, 0, 0}, {1, 1, 1});
  kinematic(late);
  kinematic(box(e, "Other", {10.9f, 0, 0}, {1, 1, 1}));
  auto* log = late->addComponent<ContactLog>();
  log->setEnabled(false);
  a->addComponent<Enabler>()->target = log;
  step(e);
  EXPECT_TRUE(log->has("collision:enter:Other"));
}

TEST(PhysicsBodies, AFallingBodyRestsOnTheFloorAndAThrowLiftsItOff) {
  Engine e;
  Physics::install(e);
  GameObject* floor = box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
  (void)floor;
  GameObject* avatar = e.createObject("Avatar");
  avatar->transform().setPosition({0, 1.5f, 0});
  auto* cap = avatar->addComponent<CapsuleCollider>();
  cap->setRadius(0.3f);
  cap->setHeight(1);
  cap->setCenter({0, 0.5f, 0});
  auto* rb = avatar->addComponent<RigidBody>();
  auto* log = avatar->addComponent<ContactLog>();
  step(e, 90);
  EXPECT_NEAR(avatar->transform().position().y, 0, 0.03f);
  EXPECT_EQ(log->count("collision:enter:Floor"), 1);
  EXPECT_EQ(log->seen.back(), "collision:stay:Floor");
  EXPECT_LT(glm::length(rb->velocity()), 0.1f);
  Vec3 anglesBefore = avatar->transform().eulerAngles();

  // Knocked away: one ordinary force and one relative torque.
  Vec3 d = math::normalizeSafe(Vec3(1, 0, 0));
  rb->drag = 0;
  rb->angularDrag = 0;
  rb->addForce({5000 * d.x, 4000, 5000 * d.z});
  rb->addRelativeTorque({10, 50, 30});
  step(e);
  EXPECT_GT(rb->velocity().y, 30);
  step(e, 10);
  EXPECT_GT(avatar->transform().position().y, 5);
  EXPECT_GT(avatar->transform().position().x, 5);
  EXPECT_FALSE(math::approxEqual(avatar->transform().eulerAngles(), anglesBefore));
  EXPECT_EQ(log->seen.back(), "collision:exit:Floor");
}

TEST(PhysicsBodies, FrozenAndKinematicBodiesAndVelocities) {
  Engine e;
  Physics::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
  GameObject* a = box(e, "Frozen", {0, 3, 0}, {1, 1, 1});
  auto* rb = a->addComponent<RigidBody>();
  rb->constraints = RigidbodyConstraints::FreezeAll;
  GameObject* k = box(e, "Mover", {5, 3, 0}, {1, 1, 1});
  auto* krb = kinematic(k);
  step(e, 30);
  EXPECT_NEAR(a->transform().position().y, 3, 1e-5f);  // frozen in place
  // A kinematic body follows its Transform and reports how fast it went.
  for (int i = 0; i < 5; ++i) {
    k->transform().translate({0.1f, 0, 0}, true);
    step(e);
  }
  EXPECT_NEAR(krb->velocity().x, 6, 1e-3f);
  EXPECT_NEAR(k->transform().position().y, 3, 1e-6f);
  // Switched to dynamic at run time, it falls.
  krb->isKinematic = false;
  krb->useGravity = true;
  step(e, 10);
  EXPECT_LT(k->transform().position().y, 2.9f);
}
