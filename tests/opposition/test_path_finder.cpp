// The grid path finder: cells blocked by obstacles, A* with its tie rule, the simplified
// waypoints, the one-at-a-time queue and the units that ask every frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "opposition/Grid.h"
#include "opposition/Heap.h"
#include "opposition/PathRequestManager.h"
#include "opposition/Pathfinding.h"
#include "opposition/Unit.h"
#include "support/Clock.h"

namespace {

// Bit 13 stands for the layer that block() puts its boxes on. The two must change together, or the
// grid would look for obstacles on a layer that holds none.
constexpr uint32_t kWalls = 1u << 13;

// What one request got back. A frame of -1 means the callback has not run yet, which the tests use
// to tell a late answer from a failed one.
struct Answer {
  int frame = -1;
  bool ok = false;
  std::vector<tv::Vec3> path;
};

struct PathWorld {
  std::unique_ptr<tv::Engine> e = std::make_unique<tv::Engine>();
  tv::GameObject* gridObj = nullptr;
  Grid* grid = nullptr;
  Pathfinding* finder = nullptr;
  PathRequestManager* manager = nullptr;
  // Counts the frames that have ended: it rises after the engine's frame. An answer given inside
  // the first frame therefore records 0, and so does one given before a frame has run.
  int frame = 0;

  PathWorld() {
    tv::Physics::install(*e);
    e->scenes().createScene("grid");
  }

  void block(tv::Vec3 centre, tv::Vec3 size) {
    tv::GameObject* w = e->createObject("Wall");
    w->layer = 13;
    w->transform().setPosition(centre);
    w->addComponent<tv::BoxCollider>()->setSize(size);
  }
  // A grid of 1-unit cells; obstacles must be placed before.
  void make(tv::Vec2 size, float radius = 0.5f, tv::Vec3 at = tv::Vec3(0)) {
    gridObj = e->createObject("A*");
    gridObj->transform().setPosition(at);
    // The batch stays open until the size, radius and mask are set and all three components are on
    // the object, so none of them has to start from a half-filled grid.
    e->beginAwakeBatch();
    grid = gridObj->addComponent<Grid>();
    grid->gridWorldSize = size;
    grid->nodeRadius = radius;
    grid->unwalkableMask = kWalls;
    finder = gridObj->addComponent<Pathfinding>();
    manager = gridObj->addComponent<PathRequestManager>();
    e->endAwakeBatch();
  }
  // The callback keeps references to this world and to the answer, so both must outlive the
  // request. The path is copied, because the vector passed in is only lent for the call.
  void ask(tv::Vec3 from, tv::Vec3 to, Answer& a, const void* owner = nullptr) {
    PathRequestManager::RequestPath(
        from, to,
        [this, &a](const std::vector<tv::Vec3>& p, bool ok) {
          a.frame = frame;
          a.ok = ok;
          a.path = p;
        },
        owner);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) e->frame(tv::test::kDt);
  }
};

}  // namespace

TEST(PathFinder, DistanceCostsTenStraightAndFourteenDiagonal) {
  // The shorter axis is covered by diagonals and the rest straight: 5 across and 2 up cost 2 * 14
  // + 3 * 10 = 58, and 3 across and 2 up cost 2 * 14 + 10 = 38.
  struct Case {
    int ax, ay, bx, by, cost;
  } cases[] = {{0, 0, 0, 0, 0}, {0, 0, 3, 0, 30}, {0, 0, 2, 2, 28}, {0, 0, 5, 2, 58}, {4, 1, 1, 3, 38}};
  for (const Case& c : cases) {
    Node a, b;
    a.gridX = c.ax, a.gridY = c.ay, b.gridX = c.bx, b.gridY = c.by;
    EXPECT_EQ(Pathfinding::GetDistance(a, b), c.cost) << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
    EXPECT_EQ(Pathfinding::GetDistance(b, a), c.cost);
  }
}

TEST(PathFinder, HeapGivesLowestFCostFirstAndTiesByLowerHCost) {
  std::vector<Node> nodes(6);
  // Nodes 1 and 3 share f 30 and differ only in h, which makes them the tie to be broken.
  int f[] = {50, 30, 40, 30, 70, 10}, h[] = {5, 20, 1, 10, 0, 9};
  Heap<Node*> heap(6);
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The g cost is worked back from f, so node 0 gets 50 - 5 = 45 and its two parts add up to the
    // f of the table again.
    nodes[i].gCost = f[i] - h[i];
    nodes[i].hCost = h[i];
    heap.Add(&nodes[i]);
  }
  EXPECT_FALSE(heap.Add(&nodes[0])) << "a full heap takes nothing";
  EXPECT_TRUE(heap.Contains(&nodes[4]));
  nodes[4].gCost = 0;  // f 70 -> 0: it climbs to the top
  // The heap must be told of a changed cost. Without this call node 4 would keep the place it
  // earned with f 70 and come out too late.
  heap.UpdateItem(&nodes[4]);
  std::vector<Node*> order;
  while (heap.Count() > 0) order.push_back(heap.RemoveFirst());
  std::vector<Node*> expected = {&nodes[4], &nodes[5], &nodes[3], &nodes[1], &nodes[2], &nodes[0]};
  EXPECT_EQ(order, expected) << "f 30 with h 10 ranks above f 30 with h 20";
  EXPECT_FALSE(heap.Contains(&nodes[4]));
}

TEST(PathFinder, GridMarksBlockedCellsAndLooksPointsUpRelativeToItsPlace) {
  // The second place is far from the origin, so a lookup that forgot the grid's own position would
  // land on a clamped edge cell there.
  for (tv::Vec3 at : {tv::Vec3(0), tv::Vec3(40, 0, -20)}) {
    PathWorld w;
    // The box reaches from 0.1 to 0.9 on each axis, so it lies inside a single 1-unit cell.
    w.block(at + tv::Vec3(0.5f, 0.5f, 0.5f), tv::Vec3(0.8f));
    w.make(tv::Vec2(10, 6), 0.5f, at);
    ASSERT_EQ(w.grid->gridSizeX, 10);
    ASSERT_EQ(w.grid->gridSizeY, 6);
    // The grid runs from -5 to 5 in x and -3 to 3 in z, so 0.5 lies 5.5 and 3.5 cells in: column
    // 5, row 3. The height of 3 plays no part.
    Node* blocked = w.grid->NodeFromWorldPoint(at + tv::Vec3(0.5f, 3, 0.5f));
    EXPECT_FALSE(blocked->walkable);
    EXPECT_EQ(blocked->gridX, 5);
    EXPECT_EQ(blocked->gridY, 3);
    EXPECT_TRUE(tv::math::approxEqual(blocked->worldPosition, at + tv::Vec3(0.5f, 0, 0.5f)));
    EXPECT_TRUE(w.grid->NodeFromWorldPoint(at + tv::Vec3(-3.5f, 0, 1.5f))->walkable);
    Node* corner = w.grid->NodeFromWorldPoint(at + tv::Vec3(-100, 0, 100));
    EXPECT_EQ(corner->gridX, 0) << "clamped to the grid";
    EXPECT_EQ(corner->gridY, 5);
    std::vector<Node*> around;
    w.grid->GetNeighbours(*corner, around);
    // A corner cell has two straight neighbours and one diagonal; those outside the grid are left
    // out.
    EXPECT_EQ(around.size(), 3u);
  }
}

TEST(PathFinder, SearchesTheSameCellACorridorAndAroundAWall) {
  PathWorld w;
  // A wall along x = 0.5 from the bottom edge to z = 3, leaving a gap at the top of a 12 x 12 grid.
  w.block(tv::Vec3(0.5f, 0.5f, -1.5f), tv::Vec3(0.9f, 1, 9));
  w.make(tv::Vec2(12, 12));
  std::vector<tv::Vec3> wp;

  // Measured from the edge at -6 the two points lie 2.6 and 2.4 cells in, both in cell 2.
  EXPECT_TRUE(w.finder->Search(tv::Vec3(-3.4f, 0, -3.4f), tv::Vec3(-3.6f, 0, -3.6f), wp));
  EXPECT_TRUE(wp.empty()) << "same cell: found at once, no waypoint";

  // The run goes up one column from row 0 to row 6. Its direction never changes, so the only
  // waypoint is its end, row 5 at z -0.5, since the goal's cell is left out.
  ASSERT_TRUE(w.finder->Search(tv::Vec3(-5.5f, 0, -5.5f), tv::Vec3(-5.5f, 0, 0.5f), wp));
  ASSERT_EQ(wp.size(), 1u) << "a straight run gives one waypoint";
  EXPECT_TRUE(tv::math::approxEqual(wp[0], tv::Vec3(-5.5f, 0, -0.5f))) << "the cell next to the target";

  ASSERT_TRUE(w.finder->Search(tv::Vec3(-2.5f, 0, -2.5f), tv::Vec3(3.5f, 0, -2.5f), wp));
  ASSERT_GE(wp.size(), 2u);
  // Starts below the whole grid, so the first waypoint replaces it.
  float highest = -100;
  for (const tv::Vec3& p : wp) {
    highest = std::max(highest, p.z);
    EXPECT_TRUE(w.grid->NodeFromWorldPoint(p)->walkable);
  }
  // The wall's top blocked cell has its centre at z 2.5 and the first open one at 3.5. The bound
  // also admits a waypoint at the corner beside the wall's end.
  EXPECT_GE(highest, 2.5f) << "the path climbs to the gap at the top of the wall";
}

TEST(PathFinder, BlockedEndsAndNoRouteAnswerEmptyAndFalseAfterAFrame) {
  PathWorld w;
  w.block(tv::Vec3(0.5f, 0.5f, 0), tv::Vec3(0.9f, 1, 20));  // a wall cutting the grid in two
  w.make(tv::Vec2(10, 10));
  Answer onWall, noRoute;
  // The goal lies in a blocked cell, while the start is free.
  w.ask(tv::Vec3(-3.5f, 0, 0.5f), tv::Vec3(0.5f, 0, 0.5f), onWall);
  EXPECT_EQ(onWall.frame, -1) << "never within the request's own frame";
  w.frames(3);
  // Asked only after the first answer is in, so this request does not wait behind another. Both
  // ends are free here; only the wall between them makes it fail.
  w.ask(tv::Vec3(-3.5f, 0, 0.5f), tv::Vec3(3.5f, 0, 0.5f), noRoute);
  w.frames(3);
  EXPECT_EQ(onWall.frame, 0);
  EXPECT_FALSE(onWall.ok);
  EXPECT_TRUE(onWall.path.empty());
  EXPECT_FALSE(noRoute.ok);
  EXPECT_TRUE(noRoute.path.empty());
}

TEST(PathFinder, RequestsAreAnsweredInOrderAFrameApart) {
  PathWorld w;
  w.make(tv::Vec2(10, 10));
  Answer a, b, c;
  // All three are asked before a frame runs, so the order of the answers can come only from the
  // queue.
  w.ask(tv::Vec3(-4.5f, 0, -4.5f), tv::Vec3(4.5f, 0, 4.5f), a);
  w.ask(tv::Vec3(-4.5f, 0, 4.5f), tv::Vec3(4.5f, 0, -4.5f), b);
  w.ask(tv::Vec3(0.5f, 0, 0.5f), tv::Vec3(1.5f, 0, 0.5f), c);
  w.frames(5);
  EXPECT_TRUE(a.ok && b.ok && c.ok);
  EXPECT_LT(a.frame, b.frame);
  EXPECT_LT(b.frame, c.frame);
  EXPECT_FALSE(w.manager->isProcessingPath);
}

TEST(PathFinder, AnEmptyGridLogsAndFailsEveryRequest) {
  // The first grid has no width and so no column; the second has cells of no size, which cannot be
  // counted out over its area.
  for (auto [size, radius] : {std::pair{tv::Vec2(0, 10), 0.5f}, std::pair{tv::Vec2(10, 10), 0.0f}}) {
    PathWorld w;
    w.make(size, radius);
    EXPECT_TRUE(w.e->log().contains("holds no node"));
    Answer a;
    w.ask(tv::Vec3(0), tv::Vec3(1, 0, 1), a);
    w.frames(2);
    // The failure comes through the callback in the first frame, so whoever asked is not left
    // waiting.
    EXPECT_EQ(a.frame, 0);
    EXPECT_FALSE(a.ok);
  }
}

TEST(PathFinder, UnitsAskingEveryFrameKeepOneRequestEachAndWalkTheirPathAtTheirHeight) {
  PathWorld w;
  w.block(tv::Vec3(0.5f, 0.5f, -1.5f), tv::Vec3(0.9f, 1, 9));
  w.make(tv::Vec2(12, 12));
  std::vector<Unit*> units;
  for (int i = 0; i < 2; ++i) {
    tv::GameObject* u = w.e->createObject("Unit");
    u->transform().setPosition(tv::Vec3(-3.5f, 0.7f, -2.5f + static_cast<float>(i)));
    units.push_back(u->addComponent<Unit>());
  }
  w.frames(1);
  for (Unit* u : units) u->destination = tv::Vec3(3.5f, 0, -2.5f);
  size_t most = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    w.frames(1);
    // The peak is kept because a pile-up in the middle of the walk could have drained by the end.
    most = std::max(most, w.manager->queued());
  }
  EXPECT_LE(most, units.size()) << "one waiting request per unit at most";
  for (Unit* u : units) {
    tv::Vec3 p = u->transform()->position();
    EXPECT_NEAR(p.y, 0.7f, 1e-4f) << "walks at its own height";
    // The cell before the goal is 1 away when straight and about 1.41 when diagonal, so 1.5 covers
    // both. Height is dropped, as the units walk at 0.7 and the goal is at 0.
    EXPECT_LT(tv::math::distance(tv::Vec3(p.x, 0, p.z), tv::Vec3(3.5f, 0, -2.5f)), 1.5f)
        << "reached the cell before its goal: the goal cell is never a waypoint";
  }
  // A unit that goes away leaves nothing queued that would call it.
  w.e->destroy(units[0]->gameObject());
  w.frames(3);
  EXPECT_LE(w.manager->queued(), 1u);
}

TEST(PathFinder, AGridSwitchedOffMidSearchAnswersFailedAndTheQueueGoesOnWhenItReturns) {
  PathWorld w;
  w.make(tv::Vec2(10, 10));
  Answer inFlight, waiting;
  w.ask(tv::Vec3(-4.5f, 0, -4.5f), tv::Vec3(4.5f, 0, 4.5f), inFlight);
  w.ask(tv::Vec3(-4.5f, 0, 4.5f), tv::Vec3(4.5f, 0, -4.5f), waiting);
  w.gridObj->setActive(false);  // its section went away
  // No frame has run yet, so the move from -1 to 0 shows that the answer came inside setActive
  // itself.
  EXPECT_EQ(inFlight.frame, 0);
  EXPECT_FALSE(inFlight.ok);
  w.frames(3);
  EXPECT_EQ(waiting.frame, -1) << "waits while the finder is off";
  w.gridObj->setActive(true);
  // Nothing is asked again: the request that waited is taken up by the finder once it is back on.
  w.frames(3);
  EXPECT_TRUE(waiting.ok);
}
