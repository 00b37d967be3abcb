#include "NavFixture.h"

using namespace tv;
using namespace phystest;
using namespace navtest;

TEST(NavAgents, AnAgentWalksAroundTheWallToItsDestination) {
  Engine e;
  NavMesh::install(e);
  buildRoom(e);
  NavMeshAgent* agent = agentAt(e, "Walker", {-5, 0, -5});
  agent->radius = 0.3f;
  const Vec3 goal(-5, 0, 5);
  ASSERT_TRUE(agent->setDestination(goal));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // The full list of corners, from where it stands to where it goes.
  const auto corners = agent->path().corners;
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(glm::distance(corners.front(), Vec3(-5, 0, -5)), 0.05f);
  EXPECT_LT(glm::distance(corners.back(), goal), 0.05f);
  EXPECT_NEAR(agent->remainingDistance(), pathLength(corners), 1e-3f);

  float last = agent->remainingDistance();
  float topSpeed = 0;
  int frames = 0;
  bool rose = false, crossed = false;
  for (; frames < 60 * 20 && agent->remainingDistance() > 0.01f; ++frames) {
    e.frame(kStep);
    Vec3 p = agent->transform()->position();
    if (p.x < 5.9f && std::fabs(p.z) < 0.5f + 0.2f) crossed = true;  // through the wall
    float r = agent->remainingDistance();
    if (r > last + 0.02f) rose = true;
    last = r;
    topSpeed = std::max(topSpeed, glm::length(agent->velocity()));
    if (frames == 14) {
      EXPECT_NEAR(glm::length(agent->velocity()), 8 * 0.25f, 0.2f);  // accelerating at 8
    }
  }
  EXPECT_FALSE(crossed);
  EXPECT_FALSE(rose);
  EXPECT_LE(topSpeed, agent->speed + 1e-3f);
  EXPECT_GT(topSpeed, agent->speed - 0.1f);
  EXPECT_LT(glm::distance(agent->transform()->position(), goal), 0.05f);
  EXPECT_NEAR(agent->transform()->position().y, 0, 1e-4f);  // on the floor's face
  // Roughly the path's length at top speed, plus getting going and braking.
  EXPECT_LT(frames * kStep, pathLength(corners) / agent->speed + 2.0f);
  e.frame(kStep);
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
}

TEST(NavAgents, StoppingDistanceRotationAndPlanningOnlyAgents) {
  Engine e;
  NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {30, 1, 10}, 8);
  NavMeshAgent* stopper = agentAt(e, "Stopper", {-10, 0, -2});
  stopper->stoppingDistance = 2;
  stopper->angularSpeed = 360;
  NavMeshAgent* planner = agentAt(e, "Planner", {-10, 0, 2});
  planner->updatePosition = false;
  planner->updateRotation = false;
  ASSERT_TRUE(stopper->setDestination({10, 0, -2}));
  ASSERT_TRUE(planner->setDestination({10, 0, 2}));
  float plannedBefore = planner->remainingDistance();
  for (int i = 0; i < 60 * 10; ++i) e.frame(kStep);
  EXPECT_NEAR(stopper->remainingDistance(), 2, 0.05f);
  EXPECT_NEAR(stopper->transform()->position().x, 8, 0.05f);
  EXPECT_NEAR(stopper->transform()->eulerAngles().y, 90, 2.0f);  // faces +x, where it went
  // Position updates off: the agent only plans. Nothing moved the object, so it still stands
  // where it was, and so does the agent.
  EXPECT_TRUE(math::approxEqual(planner->transform()->position(), Vec3(-10, 0, 2)));
  EXPECT_NEAR(planner->remainingDistance(), plannedBefore, 1e-3f);
  EXPECT_NEAR(planner->nextPosition().x, -10, 1e-3f);
  // Something else walks the object (a walk clip's root motion): the agent plans from its new
  // spot the next frame, and steers for the first corner past it.
  planner->transform()->setPosition({4, 0, 2});
  e.frame(kStep);
  EXPECT_NEAR(planner->nextPosition().x, 4, 1e-3f);
  EXPECT_NEAR(planner->remainingDistance(), 6, 0.05f);
  EXPECT_NEAR(planner->steeringTarget().x, 10, 0.05f);
  EXPECT_TRUE(math::approxEqual(planner->transform()->position(), Vec3(4, 0, 2)));
}

// A planning-only agent around a wall: its steering target is the corner ahead of where its
// object stands, and moves on once the object walks past that corner.
TEST(NavAgents, APlanningOnlyAgentSteersForTheCornerPastItsObject) {
  Engine e;
  NavMesh::install(e);
  buildRoom(e);
  NavMeshAgent* a = agentAt(e, "Figure", {-5, 0, -5});
  a->updatePosition = false;
  a->radius = 0.3f;
  ASSERT_TRUE(a->setDestination({-5, 0, 5}));
  e.frame(kStep);
  Vec3 corner = a->steeringTarget();
  EXPECT_GT(corner.x, 5.5f);  // round the wall's open end at x = 6
  EXPECT_LT(std::fabs(corner.z), 1.5f);
  // Walk the object to just past the corner, in steps, as a clip would.
  Vec3 at(-5, 0, -5);
  for (int i = 0; i < 200 && glm::distance(at, corner) > 0.05f; ++i) {
    Vec3 d = corner - at;
    at += glm::length(d) > 0.1f ? glm::normalize(d) * 0.1f : d;
    a->transform()->setPosition(at);
    e.frame(kStep);
  }
  a->transform()->setPosition(at + Vec3(0, 0, 1.0f));
  e.frame(kStep);
  Vec3 next = a->steeringTarget();
  EXPECT_GT(glm::distance(next, corner), 1.0f);
  EXPECT_GT(next.z, corner.z);
}

TEST(NavAgents, ReenablingAfterAMoveKeepsTheNewSpot) {
  Engine e;
  NavMesh::install(e);
  buildRoom(e);
  NavMeshAgent* agent = agentAt(e, "Avatar", {-5, 0, -5});
  e.frame(kStep);
  ASSERT_TRUE(agent->isOnNavMesh());
  agent->setEnabled(false);
  EXPECT_FALSE(agent->setDestination({0, 0, 5}));  // switched off: ignored
  agent->transform()->setPosition({4, 0.3f, 6});
  agent->setEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform()->position().x, 4, 1e-3f);
  EXPECT_NEAR(agent->transform()->position().z, 6, 1e-3f);
  EXPECT_NEAR(agent->transform()->position().y, 0, 1e-4f);  // snapped onto the floor
  ASSERT_TRUE(agent->setDestination({-4, 0, 6}));
  EXPECT_LT(glm::distance(agent->path().corners.front(), Vec3(4, 0, 6)), 0.05f);
  e.frame(kStep);
  EXPECT_LT(agent->transform()->position().x, 4);

  // Moved by code while on: a far move re-places it and it carries on to its destination.
  agent->transform()->setPosition({-8, 0, 8});
  e.frame(kStep);
  EXPECT_NEAR(agent->transform()->position().x, -8, 0.2f);
  EXPECT_GT(agent->remainingDistance(), 3);
  // Warp clears the path.
  EXPECT_TRUE(agent->warp({2, 0, 8}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->transform()->position().x, 2, 1e-3f);
  // A warp off the mesh fails and leaves it where it was.
  EXPECT_FALSE(agent->warp({80, 0, 80}));
  EXPECT_NEAR(agent->transform()->position().x, 2, 1e-3f);
  // Switched on off the mesh, it is not on it, and says so when sent somewhere.
  agent->setEnabled(false);
  agent->transform()->setPosition({80, 0, 80});
  agent->setEnabled(true);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination({0, 0, 5}));
  EXPECT_TRUE(e.log().contains("not on the nav mesh"));
  float nan = std::nanf("");
  agent->warp({2, 0, 8});
  EXPECT_FALSE(agent->setDestination({nan, 0, 0}));
}

TEST(NavAgents, AnObstacleAddedMidWalkReroutesTheAgent) {
  Engine e;
  NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
  NavMeshAgent* agent = agentAt(e, "Walker", {-8, 0, 0});
  ASSERT_TRUE(agent->setDestination({8, 0, 0}));
  EXPECT_EQ(agent->path().corners.size(), 2u);
  e.frame(kStep);
  box(e, "Wall", {0, 1, 0}, {1, 2, 12}, 13);
  e.frame(kStep);
  EXPECT_GE(agent->path().corners.size(), 3u);
  for (int i = 0; i < 60 * 15 && agent->remainingDistance() > 0.01f; ++i) {
    e.frame(kStep);
    Vec3 p = agent->transform()->position();
    ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) << "walked through the new wall";
  }
  EXPECT_LT(glm::distance(agent->transform()->position(), Vec3(8, 0, 0)), 0.05f);
}

namespace {

// Two robots of a line walk toward each other's start; returns how far each strays sideways and
// the closest the two came.
struct Crossing {
  float strayA = 0, strayB = 0, closest = 1e9f;
};

Crossing cross(int priorityA, int priorityB) {
  Engine e;
  NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {30, 1, 12}, 8);
  NavMeshAgent* a = agentAt(e, "A", {-10, 0, 0});
  NavMeshAgent* b = agentAt(e, "B", {10, 0, 0});
  for (auto* g : {a, b}) {
    g->radius = 0.5f;
    g->speed = 3;
  }
  a->avoidancePriority = priorityA;
  b->avoidancePriority = priorityB;
  a->setDestination({10, 0, 0});
  b->setDestination({-10, 0, 0});
  Crossing c;
  for (int i = 0; i < 60 * 10; ++i) {
    e.frame(kStep);
    Vec3 pa = a->transform()->position(), pb = b->transform()->position();
    c.strayA = std::max(c.strayA, std::fabs(pa.z));
    c.strayB = std::max(c.strayB, std::fabs(pb.z));
    c.closest = std::min(c.closest, glm::distance(pa, pb));
  }
  return c;
}

}  // namespace

TEST(NavAgents, TheLessImportantAgentMakesWay) {
  Crossing c = cross(10, 90);
  EXPECT_LT(c.strayA, 0.1f);  // the important one keeps its line
  EXPECT_GT(c.strayB, 0.5f);
  EXPECT_GT(c.closest, 0.9f);  // and they do not run into each other
  Crossing even = cross(50, 50);
  EXPECT_GT(even.strayA + even.strayB, 0.5f);
  EXPECT_GT(even.closest, 0.9f);
}

namespace {
// A floor with the avatar (agent, capsule, body; more important, standing still) and a robot
// whose agent leads a dynamic body with heavy drag, like the level robots.
struct Chase {
  Engine e;
  NavMeshAgent* avatarAgent = nullptr;
  NavMeshAgent* robotAgent = nullptr;
  GameObject* avatar = nullptr;
  GameObject* robot = nullptr;
  RigidBody* avatarBody = nullptr;
  RigidBody* robotBody = nullptr;
  ContactLog* avatarLog = nullptr;
  ContactLog* robotLog = nullptr;
  Chase() {
    NavMesh::install(e);
    box(e, "Floor", {0, -0.5f, 0}, {30, 1, 12}, 8);
    avatarAgent = agentAt(e, "Avatar", {4, 0, 0});
    avatar = avatarAgent->gameObject();
    avatar->layer = 11;
    auto* cap = avatar->addComponent<CapsuleCollider>();
    cap->setRadius(0.3f);
    cap->setHeight(1);
    cap->setCenter({0, 0.5f, 0});
    avatarBody = avatar->addComponent<RigidBody>();
    avatarLog = avatar->addComponent<ContactLog>();
    avatarAgent->avoidancePriority = 10;
    robotAgent = agentAt(e, "Robot", {-6, 0, 0});
    robot = robotAgent->gameObject();
    robot->layer = 10;
    auto* sphere = robot->addComponent<SphereCollider>();
    sphere->setRadius(0.45f);
    sphere->setCenter({0, 0.5f, 0});
    robotBody = robot->addComponent<RigidBody>();
    robotBody->drag = 100;
    robotLog = robot->addComponent<ContactLog>();
    robotAgent->avoidancePriority = 90;
    robotAgent->speed = 6;
    robotAgent->acceleration = 200;
  }
  // Chases until the robot touches the avatar; false when it never does within 5 s.
  bool untilTouch() {
    for (int i = 0; i < 60 * 5; ++i) {
      robotAgent->setDestination(avatar->transform().position());
      e.frame(kStep);
      if (avatarLog->has("collision:enter:Robot")) return true;
    }
    return false;
  }
};
}  // namespace

TEST(NavAgents, AnAgentLedRobotTouchesTheAvatarAndBothHearOfIt) {
  Chase c;
  ASSERT_TRUE(c.untilTouch()) << "the chaser never reached the avatar";
  EXPECT_TRUE(c.robotLog->has("collision:enter:Avatar"));
  // Agents stand on the floor's own face, so the avatar's capsule rests on the floor.
  EXPECT_TRUE(c.avatarLog->has("collision:enter:Floor"));
  // Both stay on their feet: the led body neither falls nor drifts off the mesh.
  EXPECT_NEAR(c.robot->transform().position().y, 0, 1e-3f);
  c.e.frame(kStep);
  EXPECT_EQ(c.avatarLog->seen.back(), "collision:stay:Robot");
  // The avatar is sent away: the contact ends.
  c.avatarAgent->warp({12, 0, 4});
  c.robotAgent->resetPath();
  c.e.frame(kStep);
  c.e.frame(kStep);
  EXPECT_TRUE(c.avatarLog->has("collision:exit:Robot"));
  EXPECT_TRUE(c.robotLog->has("collision:exit:Avatar"));
}

TEST(NavAgents, AgentsSteerAroundObstaclesThatDoNotCarve) {
  Engine e;
  NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {30, 1, 12}, 8);
  GameObject* post = e.createObject("Post");
  auto* obstacle = post->addComponent<NavMeshObstacle>();
  obstacle->shape = NavMeshObstacleShape::Capsule;
  obstacle->radius = 1;
  NavMeshAgent* agent = agentAt(e, "Walker", {-8, 0, 0.1f});
  agent->radius = 0.4f;
  ASSERT_TRUE(agent->setDestination({8, 0, 0.1f}));
  EXPECT_EQ(agent->path().corners.size(), 2u);  // the mesh is whole: the way round is the agent's own
  float closest = 1e9f;
  for (int i = 0; i < 60 * 10 && agent->remainingDistance() > 0.01f; ++i) {
    e.frame(kStep);
    Vec3 p = agent->transform()->position();
    closest = std::min(closest, std::hypot(p.x, p.z));
  }
  EXPECT_GT(closest, 1.0f + 0.4f - 0.1f);
  EXPECT_LT(glm::distance(agent->transform()->position(), Vec3(8, 0, 0.1f)), 0.05f);
}

TEST(NavAgents, ALedBodyTurnedKinematicMidContactDoesNotFlingWhatItTouches) {
  Chase c;
  ASSERT_TRUE(c.untilTouch());
  // The catch: both agents let go and the robot's body turns kinematic in the same step.
  Vec3 before = c.avatar->transform().position();
  c.avatarAgent->setEnabled(false);
  c.robotAgent->setEnabled(false);
  c.robotBody->isKinematic = true;
  for (int i = 0; i < 30; ++i) c.e.frame(kStep);
  EXPECT_LT(glm::length(c.avatarBody->velocity()), 5.0f);
  EXPECT_LT(glm::distance(c.avatar->transform().position(), before), 2.0f);
}
