#include "NavFixture.h"

using namespace tv;
using namespace phystest;
using namespace navtest;

TEST(NavMeshBake, PathsGoAroundWallsEndPartialOrNot) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  buildRoom(e);
  Physics* physics = e.service<Physics>();

  NavMeshPath path;
  ASSERT_TRUE(nav->calculatePath({-5, 0, -5}, {-5, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::distance(path.corners.front(), Vec3(-5, 0, -5)), 0, 0.2f);
  EXPECT_NEAR(glm::distance(path.corners.back(), Vec3(-5, 0, 5)), 0, 0.2f);
  EXPECT_TRUE(legsClear(*physics, path.corners, 1u << 13));
  float farthestX = -100;
  for (auto& c : path.corners) farthestX = std::max(farthestX, c.x);
  EXPECT_GT(farthestX, 6.0f);  // round the end of the wall
  EXPECT_GT(pathLength(path.corners), 2 * 11.0f);

  // The wall itself is not walkable; the nearest walkable point lies beside it.
  NavMeshHit hit;
  EXPECT_FALSE(nav->samplePosition({0, 0, 0}, hit, 0.3f));
  ASSERT_TRUE(nav->samplePosition({0, 0, 0}, hit, 2.0f));
  EXPECT_GE(std::fabs(hit.position.z), 0.5f + nav->settings().agentRadius - 0.2f);

  // A closed room: the path ends at the nearest reachable point outside it.
  box(e, "N", {7, 1, 5}, {4, 2, 0.4f}, 13);
  box(e, "S", {7, 1, 2}, {4, 2, 0.4f}, 13);
  box(e, "E", {9, 1, 3.5f}, {0.4f, 2, 3.4f}, 13);
  box(e, "W", {5, 1, 3.5f}, {0.4f, 2, 3.4f}, 13);
  ASSERT_TRUE(nav->calculatePath({-5, 0, 7}, {7, 0, 3.5f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(glm::distance(path.corners.back(), Vec3(7, 0, 3.5f)), 1.0f);

  // Off the mesh: no path at all.
  EXPECT_FALSE(nav->calculatePath({-5, 0, -5}, {60, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshBake, OnlyFloorsBakeAndOnlyWallsCut) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {20, 1, 6}, 8);
  box(e, "Ledge", {30, -0.5f, 0}, {6, 1, 6}, 0);         // not a floor
  box(e, "Goal", {0, 0.5f, 0}, {1, 1, 6}, 0);            // a prop: agents walk up to it
  box(e, "Door", {4, 1, 0}, {0.5f, 2, 6}, 21);           // open gate layer: passable
  box(e, "Sensor", {-4, 1, 0}, {0.5f, 2, 6}, 13, true);  // a trigger never cuts
  NavMeshPath path;
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(path.corners.size(), 2u);
  EXPECT_FALSE(nav->calculatePath({-8, 0, 0}, {30, 0, 0}, path));
  // Tagged "Wall" cuts whatever its layer.
  GameObject* block = box(e, "Block", {0, 1, 0}, {1, 2, 6}, 0);
  block->tag = "Wall";
  e.frame(kStep);
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST(NavMeshBake, WallsAddedOrRemovedAtRunTimeRerouteTheNextQuery) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
  NavMeshPath path;
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.corners.size(), 2u);
  uint64_t v = nav->version();

  GameObject* wall = box(e, "Wall", {0, 1, 0}, {1, 2, 10}, 13);
  e.frame(kStep);
  EXPECT_GT(nav->version(), v);
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);
  EXPECT_TRUE(legsClear(*e.service<Physics>(), path.corners, 1u << 13));

  // Taken away at once (as the endless run does): the very next query goes straight again.
  e.destroyImmediate(wall);
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.corners.size(), 2u);

  // A carving obstacle on an ordinary prop blocks by the next frame and frees the way when it goes.
  GameObject* crate = box(e, "Crate", {0, 0.5f, 0}, {1, 1, 20}, 0);
  auto* obstacle = crate->addComponent<NavMeshObstacle>();
  obstacle->size = {1, 1, 20};
  obstacle->carving = true;
  e.frame(kStep);
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  obstacle->setEnabled(false);
  e.frame(kStep);
  ASSERT_TRUE(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST(NavMeshBake, AMovingWallLeavesTheMeshUntilItSettles) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
  GameObject* wall = box(e, "Wall", {0, 1, 0}, {1, 2, 20}, 13);
  e.frame(kStep);
  NavMeshPath path;
  nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path);
  ASSERT_EQ(path.status, NavMeshPathStatus::PathPartial);
  uint64_t v = nav->version();
  for (int i = 0; i < 10; ++i) {
    wall->transform().translate({0.2f, 0, 0}, true);
    e.frame(kStep);
  }
  // Baked out once when it started to move, not once per frame.
  EXPECT_LE(nav->version(), v + 2);
  nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  for (int i = 0; i < 40; ++i) e.frame(kStep);
  nav->calculatePath({-8, 0, 0}, {8, 0, 0}, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // Baked where it stopped.
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().x, 2 - 0.5f - nav->settings().agentRadius, 0.3f);
}

TEST(NavMeshBake, ScenesBakeOnLoadAndAdditiveScenesJoinAndLeave) {
  Engine e(roomOptions());
  NavMesh* nav = NavMesh::install(e);
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("room");
  EXPECT_GT(nav->tileCount(), 0);
  // The agent of the scene stands on the mesh from the start.
  GameObject* walker = e.find("Walker");
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(walker->getComponent<NavMeshAgent>()->isOnNavMesh());
  int roomTiles = nav->tileCount();
  NavMeshPath path;
  EXPECT_FALSE(nav->calculatePath({-5, 0, -5}, {17, 0, 0}, path));

  auto op = e.scenes().loadSceneAsync("annex", LoadMode::Additive);
  for (int i = 0; i < 5 && !op->isDone(); ++i) e.frame(kStep);
  ASSERT_TRUE(e.scenes().isLoaded("annex"));
  ASSERT_TRUE(nav->calculatePath({-5, 0, -5}, {17, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(nav->tileCount(), roomTiles);

  auto un = e.scenes().unloadSceneAsync("annex");
  for (int i = 0; i < 5 && !un->isDone(); ++i) e.frame(kStep);
  EXPECT_FALSE(nav->calculatePath({-5, 0, -5}, {17, 0, 0}, path));
  EXPECT_EQ(nav->tileCount(), roomTiles);
}

TEST(NavMeshBake, BadSettingsFallBackAndSayWhy) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  NavBuildSettings s;
  s.cellSize = -1;
  s.tileSize = 3;
  nav->setSettings(s);
  EXPECT_TRUE(e.log().contains("cellSize"));
  EXPECT_TRUE(e.log().contains("tileSize"));
  EXPECT_GT(nav->settings().cellSize, 0);
  box(e, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
  NavMeshPath path;
  EXPECT_TRUE(nav->calculatePath({-4, 0, 0}, {4, 0, 0}, path));
  float nan = std::nanf("");
  EXPECT_FALSE(nav->calculatePath({nan, 0, 0}, {4, 0, 0}, path));
  NavMeshHit hit;
  EXPECT_FALSE(nav->samplePosition({0, 0, 0}, hit, -1));
}

// A section streamed in brings a hundred tiles and more: the frames bake them a share at a time,
// in the same order every run, and whoever needs one of them gets the rest at once.
TEST(NavMeshBake, ABigBatchIsBakedAShareAFrameAndAtOnceWhereItIsNeeded) {
  // A share of three columns of this floor's tiles, so the first frame's share holds the way asked
  // for below (the game's own share is smaller; the grid order and the rules are the same).
  constexpr int share = 48;
  auto level = [](Engine& e) {
    NavBuildSettings s;
    s.tilesPerFrame = share;
    e.service<NavMesh>()->setSettings(s);
    box(e, "Floor", {0, -0.5f, 0}, {100, 1, 100}, 8);
  };
  Engine whole;
  NavMesh* all = NavMesh::install(whole);
  level(whole);
  all->flush();
  const int tiles = all->tileCount();
  ASSERT_GT(tiles, 3 * share);

  Engine e;
  NavMesh* nav = NavMesh::install(e);
  level(e);
  e.frame(kStep);
  EXPECT_GT(nav->tileCount(), 0);
  EXPECT_LE(nav->tileCount(), share);
  // A question where the mesh is in already does not wait for the rest.
  const int first = nav->tileCount();
  NavMeshPath path;
  ASSERT_TRUE(nav->calculatePath({-48, 0, -40}, {-48, 0, 40}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(nav->tileCount(), first);
  for (int i = 0; i < tiles / share + 1; ++i) e.frame(kStep);
  EXPECT_EQ(nav->tileCount(), tiles);
  NavMeshPath a, b;
  ASSERT_TRUE(nav->calculatePath({-40, 0, -40}, {40, 0, 30}, a));
  ASSERT_TRUE(all->calculatePath({-40, 0, -40}, {40, 0, 30}, b));
  EXPECT_EQ(a.corners, b.corners);

  // A question or an agent where tiles are still pending has the tiles round it at once (at most
  // the nine round each point), never the whole batch in one frame; the rest keeps to the share,
  // and once it is in the way is the whole bake's.
  Engine q;
  NavMesh* asked = NavMesh::install(q);
  level(q);
  q.frame(kStep);
  const int before = asked->tileCount();
  ASSERT_TRUE(asked->calculatePath({-40, 0, -40}, {40, 0, 40}, path));
  EXPECT_GT(asked->tileCount(), before);
  EXPECT_LE(asked->tileCount(), before + 18);
  for (int i = 0; i < tiles / share + 1; ++i) q.frame(kStep);
  ASSERT_TRUE(asked->calculatePath({-40, 0, -40}, {40, 0, 30}, path));
  EXPECT_EQ(path.corners, b.corners);
  Engine g;
  NavMesh* walked = NavMesh::install(g);
  level(g);
  NavMeshAgent* walker = agentAt(g, "Walker", {40, 0, 40});
  g.frame(kStep);
  EXPECT_LE(walked->tileCount(), share + 9);
  EXPECT_LT(walked->tileCount(), tiles);
  EXPECT_TRUE(walker->isOnNavMesh());
}

// A crowd spread over a big batch (a scene just loaded with its figures over most of its tiles)
// must not have the whole batch baked in its first frame: the frames keep to their share, the
// crowd's tiles first, and each agent waits where it stands until the tiles round it are in. A
// few agents over the same batch still have their tiles at once, placed in their first frame.
TEST(NavMeshBake, ACrowdOverABigBatchWaitsForTheShareAndAFewAgentsDoNot) {
  NavBuildSettings s;
  s.cellSize = 0.3f;  // 14.4 m tiles: an 8 by 8 floor
  s.crowdTiles = 24;
  struct Case {
    const char* what;
    std::vector<Vec3> at;
    bool waits;
  } cases[] = {
      {"a crowd over the floor", {}, true},
      {"three agents together", {{-30, 0, -30}, {-29, 0, -31}, {-31, 0, -29}}, false},
  };
  for (float x = -45; x < 50; x += 25)
    for (float z = -45; z < 50; z += 25) cases[0].at.push_back({x, 0, z});
  Engine whole;
  NavMesh* all = NavMesh::install(whole);
  all->setSettings(s);
  box(whole, "Floor", {0, -0.5f, 0}, {110, 1, 110}, 8);
  all->flush();
  const int tiles = all->tileCount();
  const Vec3 far(45, 0, 45);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    NavMesh* nav = NavMesh::install(e);
    nav->setSettings(s);
    box(e, "Floor", {0, -0.5f, 0}, {110, 1, 110}, 8);
    std::vector<NavMeshAgent*> agents;
    for (const Vec3& p : c.at) agents.push_back(agentAt(e, "Agent", p));
    // Asked before its tiles are in: planned once they are.
    ASSERT_TRUE(agents[0]->setDestination(far));
    EXPECT_EQ(agents[0]->pathPending(), c.waits);
    int before = 0, mostInAFrame = 0, firstAlive = -1, doneAt = -1;
    bool teleported = false;
    for (int frame = 0; frame < 60; ++frame) {
      e.frame(kStep);
      mostInAFrame = std::max(mostInAFrame, nav->tileCount() - before);
      before = nav->tileCount();
      if (doneAt < 0 && nav->tileCount() == tiles) doneAt = frame;
      // The others stand still: never moved off their spots, before or after they are placed.
      for (size_t i = 1; i < agents.size(); ++i) {
        const Vec3 p = agents[i]->transform()->position();
        if (std::hypot(p.x - c.at[i].x, p.z - c.at[i].z) > 0.05f) teleported = true;
        if (firstAlive < 0 && agents[i]->isOnNavMesh()) firstAlive = frame;
      }
      if (frame == 0 && !c.waits)
        for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    }
    EXPECT_GE(doneAt, 0);
    EXPECT_FALSE(teleported);
    if (c.waits) {
      EXPECT_LE(mostInAFrame, s.tilesPerFrame);
      EXPECT_GE(doneAt, tiles / s.tilesPerFrame - 1);
      EXPECT_GE(firstAlive, 0);
      EXPECT_LT(firstAlive, doneAt / 2) << "the crowd's tiles come first";
    } else {
      EXPECT_GT(mostInAFrame, s.tilesPerFrame) << "the three's tiles at once, beside the share";
    }
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(agents[0]->pathPending());
    EXPECT_TRUE(agents[0]->hasPath());
    EXPECT_EQ(agents[0]->pathStatus(), NavMeshPathStatus::PathComplete);
  }
}

// A floor may stay out of the bake (it still stops what falls and takes taps) or ask for coarser
// cells, which it gets only where they tile a tile exactly.
TEST(NavMeshBake, ModifiersLeaveFloorsOutOrBakeThemCoarser) {
  Engine e;
  NavMesh* nav = NavMesh::install(e);
  GameObject* apron = box(e, "Apron", {30, -0.5f, 3.6f}, {14, 1, 6}, 8);
  apron->addComponent<NavMeshModifier>()->ignoreFromBuild = true;
  NavMeshHit hit;
  EXPECT_FALSE(nav->samplePosition({30, 0, 3.6f}, hit, 1));
  EXPECT_TRUE(e.service<Physics>()->raycast({30, 5, 3.6f}, {0, -1, 0}, 10, 1u << 8));

  // How far the mesh keeps from a wall's face (x 5): the agent's radius rounded up to whole cells,
  // counted from the cell the face falls in (x 4.95 with 0.15 m cells, 5 with 0.2).
  struct Case {
    float cellSize, gap;
  } cases[] = {{0, 0.5f}, {0.2f, 0.4f}, {0.17f, 0.5f}};  // 0.17 does not divide 7.2: the mesh's cells
  for (const Case& c : cases) {
    Engine w;
    NavMesh* n = NavMesh::install(w);
    GameObject* floor = box(w, "Floor", {3.6f, -0.5f, 3.6f}, {7.2f, 1, 7.2f}, 8);
    if (c.cellSize > 0) floor->addComponent<NavMeshModifier>()->cellSize = c.cellSize;
    box(w, "Wall", {5.5f, 1, 3.6f}, {1, 2, 7.2f}, 13);
    ASSERT_TRUE(n->samplePosition({5, 0, 3.6f}, hit, 2)) << c.cellSize;
    EXPECT_NEAR(5 - hit.position.x, c.gap, 0.02f) << c.cellSize;
  }
}
