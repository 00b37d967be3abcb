// Vines and growing tubes: the lists they leave in their tube renderers step by step.
#include "EffectsWorld.h"
#include "effects/FloorVines.h"
#include "effects/GrowVinesOnMesh.h"
#include "effects/PickRandomPointOnMesh.h"
#include "effects/Proc_tube.h"
#include "effects/tube_bodyPart.h"

using fxtest::World;
using tv::TubeVertex;
using tv::Vec3;

namespace {
// The newest written slot of a growing list: every slot from it on holds the same vertex.
int newestSlot(const std::vector<TubeVertex>& l) {
  // Walks back from the end while the neighbour equals the last vertex: A, B, C, C, C gives 2. A
  // list of identical vertices gives 0, so a fresh list and one with only its first slot written
  // look alike here.
  int i = static_cast<int>(l.size()) - 1;
  while (i > 0 && l[static_cast<size_t>(i - 1)] == l.back()) --i;
  return i;
}
}  // namespace

TEST(FloorVines, GrowsOneSlotAStepWithTheTailOnTheTipAndThinning) {
  World w;
  tv::GameObject* go = w.make("Vine");
  auto* tr = go->addComponent<tv::TubeRenderer>();
  auto* vine = go->addComponent<FloorVines>();
  // Adding the component is enough to fill the list, before any frame runs. Radius 0 keeps the
  // tube invisible until growth starts.
  ASSERT_EQ(tr->vertices.size(), 100u);
  for (auto& v : tr->vertices) EXPECT_EQ(v, TubeVertex(Vec3(0), 0, tv::Color::red()));
  w.frames(30);
  for (auto& v : tr->vertices) EXPECT_EQ(v.radius, 0) << "nothing grows before it is started";

  vine->StartGrowing();
  int lastSeen = -1;
  // A growth step can span several frames, so the loop runs far more frames than there are slots
  // and sees some slots repeatedly.
  for (int f = 0; f < 480; ++f) {
    w.frames(1);
    const int i = newestSlot(tr->vertices);
    // Skips a slot already checked, and the set-up list, whose newest slot reads as 0 with radius
    // 0.
    if (i == lastSeen || tr->vertices[static_cast<size_t>(i)].radius == 0) continue;
    lastSeen = i;
    const TubeVertex& v = tr->vertices[static_cast<size_t>(i)];
    // The divisor is 100, not 99, so the radius never quite reaches 0.1: slot 50 has 0.3 and the
    // last slot, 99, has 0.104.
    EXPECT_FLOAT_EQ(v.radius, tv::math::lerp(0.5f, 0.1f, i / 100.0f)) << i;
    EXPECT_EQ(v.point.y, 0) << "the vine stays in its object's plane";
    EXPECT_EQ(v.color, tv::Color::red());
  }
  EXPECT_EQ(tr->vertices[0].point, Vec3(0)) << "the root stays at the origin";
  EXPECT_FLOAT_EQ(tr->vertices[99].radius, 0.104f);
  // If growth had stopped early, the tail would repeat the tip and these two points would be
  // equal.
  EXPECT_NE(tr->vertices[99].point, tr->vertices[98].point);
  EXPECT_TRUE(fxtest::noNaN(tr->vertices));
}

TEST(GrowVinesOnMesh, CrawlsOverAtMostAHundredMeshPointsFromARedRoot) {
  // The list has one slot for each mesh point, up to 100, so small meshes give shorter vines.
  struct Case {
    int meshPoints, slots;
  } cases[] = {{300, 100}, {40, 40}, {1, 1}};
  for (const Case& c : cases) {
    World w;
    tv::GameObject* body = w.make("Body", nullptr, Vec3(5, 0, 0));
    std::vector<Vec3> pts;
    // Lays the points on a grid 17 wide with spacing 1, so no two coincide and skipping used
    // points by position drops just one at a time.
    for (int i = 0; i < c.meshPoints; ++i)
      pts.emplace_back(static_cast<float>(i % 17), static_cast<float>(i / 17), 0.5f);
    fxtest::addMesh(body, pts);
    // The point source sits on the body and the vine is made as its child; a vine without such a
    // body only logs that it has no mesh points.
    body->addComponent<PickRandomPointOnMesh>();
    tv::GameObject* go = w.make("Vine", &body->transform(), Vec3(1, 0, 0));
    auto* tr = go->addComponent<tv::TubeRenderer>();
    go->addComponent<GrowVinesOnMesh>();
    w.frames(1);
    ASSERT_EQ(tr->vertices.size(), static_cast<size_t>(c.slots)) << c.meshPoints;
    EXPECT_EQ(tr->vertices[0], TubeVertex(Vec3(0), 0.1f, tv::Color::red()));
    w.frames(600);
    // Every later slot is a white step of radius 0.1 onto a mesh point, in the vine's own
    // coordinates (the vine stands at world (6, 0, 0)).
    for (size_t k = 1; k < tr->vertices.size(); ++k) {
      const TubeVertex& v = tr->vertices[k];
      EXPECT_EQ(v.color, tv::Color::white());
      EXPECT_FLOAT_EQ(v.radius, 0.1f);
      // Undoes the vine's offset before comparing. Mesh point (3, 0, 0.5) stands at world (8, 0,
      // 0.5) and is stored in the vine as (2, 0, 0.5).
      Vec3 world = v.point + Vec3(6, 0, 0);
      bool onMesh = v.point == Vec3(0);  // the run back to the root once every point is used
      for (const Vec3& p : pts) onMesh = onMesh || glm::distance(world, p + Vec3(5, 0, 0)) < 1e-4f;
      EXPECT_TRUE(onMesh) << c.meshPoints << " slot " << k;
    }
    EXPECT_EQ(w.e().routineCount(), 0u) << "the vine is finished";
  }
}

TEST(GrowVinesOnMesh, NearestPointRules) {
  const Vec3 a(1, 0, 0), b(2, 0, 0), far(2000, 0, 0);
  struct Case {
    const char* what;
    std::vector<Vec3> points, used;
    Vec3 from, want;
  } cases[] = {
      {"nearest wins", {b, a}, {}, Vec3(0), a},
      {"the first of two at the least distance", {Vec3(0, 1, 0), Vec3(-1, 0, 0)}, {}, Vec3(0), Vec3(0, 1, 0)},
      {"a point at the current position is skipped", {a, a, b}, {}, a, b},
      {"used points are skipped by exact position", {a, a, b}, {a}, Vec3(0), b},
      {"nothing left runs back to the origin", {a}, {a}, b, Vec3(0)},
      {"farther than 1000 does not count", {far}, {}, Vec3(0), Vec3(0)},
  };
  // The origin is the answer both when every point is used and when the rest are out of reach, so
  // a caller can't tell the two apart. Use is matched by position, not by index: one used a rules
  // out both copies of it.
  for (const Case& c : cases) EXPECT_EQ(GrowVinesOnMesh::nearestUnused(c.points, c.used, c.from), c.want) << c.what;
}

TEST(Proc_tube, StepsAndStartRadiusFollowTheStartingHeight) {
  struct Case {
    float height, startRadius;
    // The start radius is 20 - height / 30, and the step counts fit a loss of 0.2 a step until the
    // radius is down to 1. Height 300 starts at 10 and takes 9 / 0.2 = 45 further steps, 46 in
    // all. Height -300 starts at 30 and would need 146, so the limit of 100 ends it; at 900 the
    // radius is already negative, yet one step is still taken.
    int steps;
  } cases[] = {{0, 20, 96}, {300, 10, 46}, {540, 2, 6}, {570, 1, 1}, {900, -10, 1}, {-300, 30, 100}};
  for (const Case& c : cases) {
    World w(11);
    tv::GameObject* folder = w.make("Tubes");
    tv::GameObject* go = w.make("Tube", &folder->transform(), Vec3(3, c.height, -2));
    auto* tr = fxtest::add<tv::TubeRenderer>(go, "TubeRenderer");
    auto* t = fxtest::add<Proc_tube>(go, "Proc_tube");
    w.frames(1);
    // The starting position moves into the first vertex and the object itself goes to its parent's
    // origin; keeping both would apply the offset twice.
    EXPECT_EQ(go->transform().localPosition(), Vec3(0));
    EXPECT_EQ(tr->vertices.size(), 100u);
    EXPECT_EQ(tr->vertices[0], TubeVertex(Vec3(3, c.height, -2), c.startRadius, tv::Color::red()));
    // Copies may appear only after the 51st step; growth ends by thinning or at 100 steps.
    int lastSteps = -1;
    for (int f = 0; f < 600; ++f) {
      w.frames(1);
      // Compares with the step count from the end of the previous frame, since the copy was made
      // during this one. Starting at -1 makes a copy on the very first frame fail.
      if (folder->transform().childCount() > 1) {
        EXPECT_GT(lastSteps, 50) << c.height;
      }
      lastSteps = t->steps();
    }
    EXPECT_EQ(t->steps(), c.steps) << c.height;
    // A tube that thins out before step 51 never reaches the point where copies may start.
    if (c.steps < 51) {
      EXPECT_EQ(folder->transform().childCount(), 1) << c.height;
    }
    for (tv::Transform* ch : folder->transform().children())
      EXPECT_TRUE(fxtest::noNaN(ch->gameObject()->getComponent<tv::TubeRenderer>()->vertices));
  }
}

TEST(Proc_tube, CopiesGrowFromTheTipThinnerAndStopMultiplyingHighUp) {
  int copies = 0;
  // Forking is random, so copies are summed over six seeds and only the total must be above zero;
  // a single seed may well give none.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    World w(seed);
    tv::GameObject* folder = w.make("Tubes");
    tv::GameObject* go = w.make("Tube", &folder->transform());
    fxtest::add<tv::TubeRenderer>(go, "TubeRenderer");
    fxtest::add<Proc_tube>(go, "Proc_tube");
    w.frames(3000);
    auto tubes = folder->transform().children();
    copies += static_cast<int>(tubes.size()) - 1;
    for (size_t k = 1; k < tubes.size(); ++k) {
      const auto& list = tubes[k]->gameObject()->getComponent<tv::TubeRenderer>()->vertices;
      const Vec3 root = list[0].point;
      EXPECT_GT(root.y, 50.0f) << "a copy starts from a tip well above the ground";
      // A copy follows the same height rule as a first tube: from a tip at height 150 it starts
      // with radius 15.
      EXPECT_FLOAT_EQ(list[0].radius, root.y / -30 + 20);
      EXPECT_EQ(tubes[k]->rotation(), tv::Quat(1, 0, 0, 0));
      EXPECT_TRUE(fxtest::noNaN(list));
    }
    // Multiplying dies out by itself: the higher a copy starts, the thinner it is and the fewer
    // steps it has, and from height 300 its 46 steps are too few to fork.
    EXPECT_LT(tubes.size(), 200u);
    EXPECT_EQ(w.e().routineCount(), 0u) << "every tube finished";
  }
  EXPECT_GT(copies, 0);
}

TEST(tube_bodyPart, ThreeJointsMakeElevenPointsTaperingOntoTheJoints) {
  World w;
  std::vector<tv::GameObject*> js = {w.make("J0", nullptr, Vec3(0, 0, 0)), w.make("J1", nullptr, Vec3(5, 0, 0)),
                                     w.make("J2", nullptr, Vec3(5, 5, 0))};
  tv::GameObject* limb = w.make("Limb", nullptr, Vec3(7, 7, 7));
  auto* tr = limb->addComponent<tv::TubeRenderer>();
  auto* part = limb->addComponent<tube_bodyPart>();
  // Joints and colour are set after the component is added but before the first frame, which is
  // early enough for the list to be built from them.
  for (auto* j : js) part->joints.emplace_back(j);
  part->color = tv::Color(0.2f, 0.9f, 0.4f);
  w.frames(1);
  // The limb is moved to the world origin, so the joints' world positions can serve directly as
  // tube points.
  EXPECT_EQ(limb->transform().position(), Vec3(0));
  // Each of the two spans between joints gives five points and the last joint closes the list: 2 x
  // 5 + 1 = 11.
  ASSERT_EQ(tr->vertices.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    // The radius falls evenly from 0.88 at the first point to 0.08 at the last, so the tube never
    // closes to zero.
    EXPECT_NEAR(tr->vertices[static_cast<size_t>(i)].radius, 0.08f * (11 - i), 1e-5f) << i;
    EXPECT_EQ(tr->vertices[static_cast<size_t>(i)].color, part->color);
  }
  // On the first frame every point stands exactly its offset radius (2) from its base.
  EXPECT_NEAR(glm::distance(tr->vertices[0].point, Vec3(0)), 2, 1e-4f);
  EXPECT_NEAR(glm::distance(tr->vertices[5].point, Vec3(5, 0, 0)), 2, 1e-4f);
  EXPECT_NEAR(glm::distance(tr->vertices[10].point, Vec3(5, 5, 0)), 2, 1e-4f);
  // Point 2 is two fifths of the way from J0 to J1, so its base is (2, 0, 0).
  EXPECT_NEAR(glm::distance(tr->vertices[2].point, Vec3(2, 0, 0)), 2, 1e-4f);
  // Then the points drift around those offsets and follow a moving joint.
  const Vec3 before = tr->vertices[10].point;
  js[2]->transform().setPosition(Vec3(5, 15, 0));
  w.frames(1);
  // The joint rose from y 5 to 15, and the point follows the whole 10 within one frame; the
  // tolerance leaves room for that frame's drift.
  EXPECT_NEAR(tr->vertices[10].point.y - before.y, 10, 0.2f);
  EXPECT_TRUE(fxtest::noNaN(tr->vertices));
}

TEST(GrowingTubes, MissingPartsLeaveOneLineAndIdle) {
  World w;
  tv::GameObject* a = w.make("NoTube");
  // Starting a vine that has no tube renderer must do no more than log.
  a->addComponent<FloorVines>()->StartGrowing();
  a->addComponent<Proc_tube>();
  tv::GameObject* b = w.make("NoJoints");
  b->addComponent<tv::TubeRenderer>();
  b->addComponent<tube_bodyPart>();
  tv::GameObject* c = w.make("Orphan");
  c->addComponent<tv::TubeRenderer>();
  c->addComponent<GrowVinesOnMesh>();
  // Ten frames show that each complaint is logged once and not repeated every frame.
  w.frames(10);
  EXPECT_EQ(w.e().log().count("FloorVines on NoTube: no tube renderer"), 1);
  EXPECT_EQ(w.e().log().count("Proc_tube on NoTube: no tube renderer"), 1);
  // An empty joint list is reported the same way as a missing joint.
  EXPECT_EQ(w.e().log().count("tube_bodyPart on NoJoints: a joint is missing"), 1);
  EXPECT_EQ(w.e().log().count("GrowVinesOnMesh on Orphan: no mesh points"), 1);
  EXPECT_TRUE(b->getComponent<tv::TubeRenderer>()->vertices.empty());
}
