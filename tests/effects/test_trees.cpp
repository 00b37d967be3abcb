// Trees of tubes: the parent-run tree with its shared branch limit and the recursive node tree.
#include "EffectsWorld.h"
#include "effects/Tree_child.h"
#include "effects/Tree_parent.h"

using fxtest::World;
using tv::TubeVertex;
using tv::Vec3;

namespace {
struct ParentTree {
  tv::GameObject* root;
  Tree_parent* tree;
  std::vector<tv::TubeRenderer*> tubes;
};

ParentTree makeParentTree(World& w, int children = 6) {
  ParentTree t;
  w.e().beginAwakeBatch();  // as a scene builds the children before the tree wakes
  t.root = w.make("Tree");
  t.tree = t.root->addComponent<Tree_parent>();
  for (int k = 0; k < children; ++k)
    t.tubes.push_back(w.make("Tube" + std::to_string(k), &t.root->transform())->addComponent<tv::TubeRenderer>());
  w.e().endAwakeBatch();
  return t;
}

// Steps written so far: slot i is written at step i, the tail repeats the newest.
int stepsWritten(const std::vector<TubeVertex>& l) {
  int i = static_cast<int>(l.size()) - 1;
  while (i > 0 && l[static_cast<size_t>(i - 1)] == l.back()) --i;
  return i + 1;
}
}  // namespace

TEST(Tree_parent, TrunkThinsFrom20AndAtMostFiveBranchesLeaveLateFromTips) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    World w(seed);
    ParentTree t = makeParentTree(w, 7);
    for (auto* tr : t.tubes) {
      ASSERT_EQ(tr->vertices.size(), 100u);
      EXPECT_EQ(tr->vertices.back(), TubeVertex(Vec3(0), 1, tv::Color::red()));
    }
    // Watch the trunk: no branch may start before its step 51.
    int branchesSeen = 0;
    for (int f = 0; f < 400; ++f) {
      w.frames(1);
      if (t.tree->branchesStarted() > branchesSeen) {
        EXPECT_GE(stepsWritten(t.tubes[0]->vertices), 52) << "seed " << seed;
        branchesSeen = t.tree->branchesStarted();
      }
    }
    EXPECT_LE(t.tree->branchesStarted(), 5);
    EXPECT_GE(t.tree->branchesStarted(), 1);
    EXPECT_FLOAT_EQ(t.tubes[0]->vertices[0].radius, 20);
    EXPECT_FLOAT_EQ(t.tubes[0]->vertices[99].radius, 1.19f);
    // Each branch begins on a point of an earlier tube, 5 thinner than that tube's start.
    for (int b = 1; b <= t.tree->branchesStarted(); ++b) {
      const TubeVertex& root = t.tubes[static_cast<size_t>(b)]->vertices[0];
      bool onAnother = false;
      // (A branch taken at a tube's last step starts from the tip that tube never drew.)
      for (int p = 0; p < b && !onAnother; ++p) {
        auto& other = t.tubes[static_cast<size_t>(p)]->vertices;
        for (auto& v : other) onAnother = onAnother || v.point == root.point;
        onAnother = onAnother || glm::distance(other.back().point, root.point) < 30;
      }
      EXPECT_TRUE(onAnother) << "branch " << b << ", seed " << seed;
      EXPECT_TRUE(root.radius == 15 || root.radius == 10 || root.radius == 5) << root.radius;
      EXPECT_GT(t.tubes[static_cast<size_t>(b)]->vertices[99].point.y, root.point.y) << "branches climb";
    }
    // The seventh child is never needed and keeps its set-up point.
    EXPECT_EQ(t.tubes[6]->vertices[99], TubeVertex(Vec3(0), 1, tv::Color::red()));
    for (auto* tr : t.tubes) EXPECT_TRUE(fxtest::noNaN(tr->vertices));
  }
}

TEST(Tree_parent, OneSeedOneTreeAndTheSharedSourceIsLeftAlone) {
  auto grow = [](uint64_t seed, float* next) {
    World w(seed);
    ParentTree t = makeParentTree(w);
    w.frames(400);
    if (next) *next = w.e().random().value();
    std::vector<TubeVertex> all;
    for (auto* tr : t.tubes) all.insert(all.end(), tr->vertices.begin(), tr->vertices.end());
    return all;
  };
  float after1 = 0, after2 = 0;
  EXPECT_EQ(grow(9, &after1), grow(9, &after2));
  EXPECT_NE(grow(9, nullptr), grow(10, nullptr));
  // The tree took one draw of the engine's source at creation and nothing more.
  tv::Engine ref([] {
    tv::EngineOptions o;
    o.seed = 9;
    return o;
  }());
  ref.random().range(0, 0x7fffffff);
  EXPECT_EQ(after1, ref.random().value());
}

TEST(Tree_parent, ShortOfTubeChildrenBranchesAreSkippedAndLogged) {
  World w(3);
  ParentTree t = makeParentTree(w, 2);
  w.frames(400);
  EXPECT_LE(t.tree->branchesStarted(), 5);
  if (t.tree->branchesStarted() > 1) {
    EXPECT_GE(w.e().log().count("no tube child for branch"), 1);
  }
  EXPECT_TRUE(fxtest::noNaN(t.tubes[1]->vertices));
}

TEST(Tree_child, NodesHandTheirTipToChildrenFromStep67) {
  World w(5);
  w.e().beginAwakeBatch();
  tv::GameObject* rootGo = w.make("Root");
  rootGo->addComponent<tv::TubeRenderer>();
  auto* root = rootGo->addComponent<Tree_child>();
  root->startPos = Vec3(1, 0, 2);
  root->startRadius = 4;
  root->randSize = 10;
  root->heighRand = 3;
  std::vector<Tree_child*> kids;
  for (int k = 0; k < 3; ++k) {
    tv::GameObject* c = w.make("Node" + std::to_string(k), &rootGo->transform());
    c->addComponent<tv::TubeRenderer>();
    kids.push_back(c->addComponent<Tree_child>());
    kids.back()->setEnabled(false);
  }
  w.make("Bare", &rootGo->transform());  // a child without a node is skipped
  w.e().endAwakeBatch();
  ASSERT_EQ(root->children_scripts.size(), 3u);
  for (auto* k : kids) EXPECT_EQ(k->getComponent<tv::TubeRenderer>()->vertices.back().radius, 0);

  auto* rootTube = rootGo->getComponent<tv::TubeRenderer>();
  std::vector<int> enabledAt(3, -1);
  for (int f = 0; f < 400; ++f) {
    w.frames(1);
    for (int k = 0; k < 3; ++k)
      if (enabledAt[static_cast<size_t>(k)] < 0 && kids[static_cast<size_t>(k)]->enabled()) {
        enabledAt[static_cast<size_t>(k)] = stepsWritten(rootTube->vertices) - 1;
        EXPECT_FLOAT_EQ(kids[static_cast<size_t>(k)]->startRadius, 1.2f * tv::math::lerp(4, 1, (67 + k) / 100.0f));
        EXPECT_FLOAT_EQ(kids[static_cast<size_t>(k)]->heighRand, 3 * 0.6f);
        EXPECT_FLOAT_EQ(kids[static_cast<size_t>(k)]->randSize, 10 * 0.95f);
      }
  }
  EXPECT_EQ(enabledAt, (std::vector<int>{67, 68, 69}));
  EXPECT_EQ(rootTube->vertices[0].point, Vec3(1, 0, 2));
  EXPECT_FLOAT_EQ(rootTube->vertices[0].radius, 4);
  // Each child's tube begins on the parent's point of the next step: the tip it was handed.
  for (int k = 0; k < 3; ++k) {
    auto& list = kids[static_cast<size_t>(k)]->getComponent<tv::TubeRenderer>()->vertices;
    EXPECT_EQ(list[0].point, rootTube->vertices[static_cast<size_t>(68 + k)].point) << k;
    EXPECT_TRUE(fxtest::noNaN(list));
  }
  EXPECT_EQ(w.e().routineCount(), 0u);
}
