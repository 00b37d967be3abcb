// The cube dream: the self-turning cube keeps its blocks on the grid through any turns, a shown
// turn is exactly a quarter in 20 physics steps and drops requests made meanwhile; on the game's
// scene the doors stand on their circle, can be entered only while fully open, and two doors
// entered at once take the avatar back once.
#include <gtest/gtest.h>

#include <cmath>

#include "../effects/EffectsWorld.h"
#include "DreamSceneWorld.h"
#include "engine/physics/Collider.h"
#include "story/Dream_Door.h"
#include "story/Dream_door_activator.h"
#include "story/RubikScript.h"
#include "story/Rubik_Scene_script.h"

namespace {
using dreamtest::DreamSceneWorld;

struct Cube {
  fxtest::World w;
  tv::GameObject* puzzle = nullptr;
  RubikScript* cube = nullptr;
  explicit Cube(uint64_t seed) : w(seed) {
    puzzle = w.e().instantiate("rubik_puzzle");
    cube = puzzle->getComponentInChildren<RubikScript>();
  }
  // Every block at a whole-number place of the cube root's grid {-1, 0, 1}^3, each place once.
  ::testing::AssertionResult onGrid() const {
    int seen[27] = {};
    for (tv::GameObject* b : tv::live(cube->blocks)) {
      const tv::Vec3 p = cube->transform()->inverseTransformPoint(b->transform().position());
      for (float v : {p.x, p.y, p.z})
        if (std::fabs(v - std::round(v)) > 1e-3f || std::fabs(v) > 1.001f)
          return ::testing::AssertionFailure() << b->name << " off the grid";
      seen[static_cast<int>(std::round(p.x) + 1) * 9 + static_cast<int>(std::round(p.y) + 1) * 3 +
           static_cast<int>(std::round(p.z) + 1)]++;
    }
    for (int n : seen)
      if (n != 1) return ::testing::AssertionFailure() << "two blocks share a place";
    return ::testing::AssertionSuccess();
  }
};

TEST(RubikCube, AnyRunOfTurnsKeepsEveryBlockOnTheGridAndEachTurnIsAQuarter) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    Cube c(seed);
    ASSERT_EQ(c.cube->blocks.size(), 27u);
    ASSERT_EQ(c.cube->pivots.size(), 9u);
    for (int k = 0; k < 120; ++k) {
      const int p = c.cube->RandomPivot();
      ASSERT_GE(p, 0);
      ASSERT_LE(p, 8);
      tv::Transform& pivot = c.cube->pivots[static_cast<size_t>(p)]->transform();
      const tv::Quat before = pivot.localRotation();
      c.cube->Set_ChildCubes_To_ParentPivot(p, false);
      EXPECT_FALSE(c.cube->rotating) << "an unshown turn ends inside the request";
      EXPECT_NEAR(tv::math::angle(before, pivot.localRotation()), 90, 0.01f);
      EXPECT_EQ(pivot.childCount(), 9) << "a slice is nine blocks";
      ASSERT_TRUE(c.onGrid()) << "seed " << seed << " turn " << k;
    }
    // Then the cube on its own: scramble, tumble and one shown turn after another.
    c.w.frames(600);
    EXPECT_TRUE(fxtest::finite(c.cube->transform()->eulerAngles()));
  }
}

TEST(RubikCube, AShownTurnTakes20StepsAndDropsRequestsMadeMeanwhile) {
  Cube c(4);
  c.cube->setEnabled(false);  // no turns of its own
  c.w.frames(1);
  tv::Transform& pivot = c.cube->pivots[4]->transform();
  const tv::Quat start = pivot.localRotation();
  c.cube->Set_ChildCubes_To_ParentPivot(4, true);  // the "5" key's turn
  ASSERT_TRUE(c.cube->rotating);
  int steps = 0;
  while (c.cube->rotating && steps < 100) {
    c.cube->Set_ChildCubes_To_ParentPivot(4, true);
    c.cube->Set_ChildCubes_To_ParentPivot(0, false);
    c.w.frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 20);
  EXPECT_NEAR(tv::math::angle(start, pivot.localRotation()), 90, 0.01f) << "no second turn ran";
  EXPECT_EQ(c.cube->pivots[0]->transform().childCount(), 0) << "the dropped request gathered no slice";
  EXPECT_TRUE(c.onGrid());
}

TEST(RubikDream, DoorsStandOnTheirCircleAndCanBeEnteredOnlyWhileFullyOpen) {
  for (int n : {4, 6}) {
    for (int i = 0; i < n; ++i) {
      const tv::Vec3 p = Rubik_Scene_script::DoorPosition(i, n);
      const float a = std::atan2(p.z, p.x) * tv::kRad2Deg;
      EXPECT_NEAR(std::fmod(a + 360.0f, 360.0f), std::fmod(360.0f * i / n, 360.0f), 1e-3f);
      EXPECT_NEAR(std::hypot(p.x, p.z), 9.75f, 1e-4f);
      EXPECT_FLOAT_EQ(p.y, 1.07f);
    }
  }
  DreamSceneWorld w;
  w.open("Rubik_Dream");
  // The zone's objects wait switched off until the avatar arrives in it.
  auto* zone = w.e().findObjectOfType<Dream_door_activator>();
  ASSERT_TRUE(zone && !zone->children.empty());
  EXPECT_FALSE(zone->children[0]->activeSelf());
  w.frames(2);
  EXPECT_TRUE(zone->children[0]->activeSelf());
  auto* root = w.e().findObjectOfType<Rubik_Scene_script>();
  ASSERT_TRUE(root);
  ASSERT_EQ(root->doors.size(), 6u);
  std::vector<Dream_Door*> doors;
  for (tv::GameObject* d : tv::live(root->doors)) doors.push_back(d->getComponent<Dream_Door>());
  int openFrames = 0, swingFrames = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    w.frames(1);
    for (Dream_Door* d : doors) {
      const float toOpen = tv::math::angle(d->doorHinge->transform().localRotation(), tv::math::euler(d->doorOpenedV3));
      const float toClosed =
          tv::math::angle(d->doorHinge->transform().localRotation(), tv::math::euler(d->doorClosedV3));
      if (d->boxCol->enabled()) {
        ++openFrames;
        EXPECT_LT(toOpen, 0.5f) << d->gameObject()->name << " is enterable while not fully open";
      } else if (toOpen > 1 && toClosed > 1) {
        ++swingFrames;
      }
    }
  }
  EXPECT_GT(openFrames, 0) << "the doors open within 40 s";
  EXPECT_GT(swingFrames, 0);
}

// The doors stand on the dream's floor: walking into an open one (its trigger reaches the
// avatar's height) takes the avatar back beside its station.
TEST(RubikDream, WalkingIntoAnOpenDoorTakesTheAvatarBack) {
  DreamSceneWorld w;
  w.open("Rubik_Dream");
  w.frames(2);
  auto* root = w.e().findObjectOfType<Rubik_Scene_script>();
  ASSERT_TRUE(root);
  tv::GameObject* door = root->doors[0].get();
  Dream_Door* d = door->getComponent<Dream_Door>();
  const tv::Vec3 p = door->transform().position();
  const tv::Vec3 front(p.x - 1.5f, w.at().y, p.z);  // door 0 stands on +x, facing the root
  w.put(front);
  ASSERT_LT(w.until([&] { return d->boxCol->enabled(); }, 60 * 40), 60 * 40) << "the door opens";
  w.hub->raycastPoint = tv::Vec3(p.x, w.at().y, p.z);
  w.until([&] { return root->returning(); }, 60 * 3);
  EXPECT_TRUE(root->returning()) << "the walk reached the door's trigger";
  w.seconds(1.1f);
  EXPECT_LT(tv::math::distance(w.at(), dreamtest::kStation + tv::Vec3(-4, 0, 0)), 0.4f);
}

TEST(RubikDream, TwoDoorsEnteredTogetherTakeTheAvatarBackOnce) {
  DreamSceneWorld w;
  w.open("Rubik_Dream");
  w.frames(2);
  auto* root = w.e().findObjectOfType<Rubik_Scene_script>();
  ASSERT_TRUE(root);
  EXPECT_LT(tv::math::distance(w.at(), DreamTeleport::DreamArrival()), 0.4f);
  tv::Collider& me = *w.player->getComponent<tv::Collider>();
  for (int i : {0, 1}) root->doors[static_cast<size_t>(i)]->getComponent<Dream_Door>()->onTriggerEnter(me);
  EXPECT_TRUE(root->returning());
  w.seconds(1.1f);
  EXPECT_LT(tv::math::distance(w.at(), dreamtest::kStation + tv::Vec3(-4, 0, 0)), 0.4f);
  // Walked off: no second return puts it back.
  w.put(dreamtest::kStation + tv::Vec3(0, 0.3f, 6));
  w.seconds(1.5f);
  EXPECT_GT(tv::math::distance(w.at(), dreamtest::kStation + tv::Vec3(-4, 0, 0)), 3);
  w.seconds(2);
  EXPECT_FALSE(w.e().scenes().isLoaded("Rubik_Dream")) << "the dream unloads 4 s after the door";
}

}  // namespace
