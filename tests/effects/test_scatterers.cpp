// Scenery scatterers: the glass pillar field and its batches, the maze, the hands and the rag doll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/EffectsWorld.h"
#include "effects/GlassCube_parent.h"
#include "effects/InActiveHands_script.h"
#include "effects/MazeGenerator.h"
#include "effects/RagDollClone.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

using fxtest::World;

namespace {
// Checks scripts that scatter or hide scenery: since placement is random, the tests assert counts
// and bounding boxes, not exact spots. GlassWorld makes the named scene active first, then the
// tagged camera and group, and gives the glass component its template and material before any
// frame runs. The pillars then appear over several frames, so a test has to step the world until
// built() reports true. The other tests assemble their own objects in a plain World and step it
// the same way.
struct GlassWorld : World {
  GlassCube_parent* glass = nullptr;
  tv::GameObject* group = nullptr;
  explicit GlassWorld(float camX, const char* sceneName = nullptr) {
    if (sceneName) {
      scene = engine->scenes().createScene(sceneName);
      engine->scenes().setActiveScene(scene);
    }
    make("Cam", nullptr, tv::Vec3(camX, 5, -10))->tag = "MainCamera";
    group = make("GlassGroup", nullptr, tv::Vec3(0, 0, 0));
    group->tag = "GlassGroup";
    tv::GameObject* tpl = make("Pillar", &group->transform());
    fxtest::addMesh(tpl, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // The template is hidden, yet its copies must come out active; the count test checks that on
    // each pillar.
    tpl->setActive(false);
    glass = group->addComponent<GlassCube_parent>();
    glass->orig_cube = tpl;
    glass->floaty_glass_mat = std::make_shared<tv::Material>();
  }
};
}  // namespace

TEST(Scatterers, PillarCountFollowsTheCameraAndIsBuiltAThousandAFrame) {
  struct Case {
    float x;
    int n;
  };
  // The counts fit two pillars for each unit of camera x short of 2000: 1500 leaves 500 units, so
  // 1000 pillars. At 1999.75 the half unit left is too little for one, and the max folds a
  // negative count into 0.
  for (Case c : {Case{0, 4000}, Case{1500, 1000}, Case{1999.9f, 0}, Case{2400, 0}, Case{1999.75f, 0}})
    EXPECT_EQ(std::max(0, GlassCube_parent::PillarCount(c.x)), c.n) << c.x;

  GlassWorld w(0);
  std::vector<size_t> perFrame;
  size_t made = 0;
  // The limit of eight frames ends the loop even if built() never turns true.
  for (int f = 0; f < 8 && !w.glass->built(); ++f) {
    w.frames(1);
    perFrame.push_back(w.glass->cubes_array.size() - made);
    made = w.glass->cubes_array.size();
  }
  // One pillar comes first, then batches of 1000, then the remaining 999: 4000 in all. The closing
  // 0 is a frame that adds nothing but marks the field as built.
  EXPECT_EQ(perFrame, (std::vector<size_t>{1, 1000, 1000, 1000, 999, 0}));
  EXPECT_TRUE(w.glass->built());
  EXPECT_EQ(w.glass->floaty_glass_mat->color, tv::Color(1, 1, 1, 0.5f));
  EXPECT_EQ(w.glass->floaty_glass_mat->getColor("_EmissionColor"), tv::Color(0.05f, 0.05f, 0.05f, 1));
  for (auto& c : w.glass->cubes_array) {
    const tv::Vec3 p = c->transform().position();
    ASSERT_TRUE(p.x >= -100 && p.x <= 2000 && p.y >= -300 && p.y <= -260 && std::fabs(p.z) <= 100) << p.x;
    ASSERT_TRUE(c->isStatic && c->activeSelf());
    ASSERT_EQ(c->transform().localScale().y, 500);
  }
  EXPECT_TRUE(w.glass->orig_cube->isStatic);
  // The graphics switch changes nothing.
  w.glass->Enable_Disable_Blocks(false);
  w.frames(1);
  EXPECT_EQ(w.glass->cubes_array.size(), 4000u);
  EXPECT_TRUE(w.glass->cubes_array.front()->activeInHierarchy());

  GlassWorld far(1999.9f);
  far.frames(4);
  // A field with no pillars to make must still report itself finished.
  EXPECT_TRUE(far.glass->built());
  EXPECT_TRUE(far.glass->cubes_array.empty());
}

TEST(Scatterers, MemoryScenesSpreadPillarsWiderAndNearer) {
  GlassWorld w(1500, "memory_street");
  w.frames(4);
  ASSERT_EQ(w.glass->cubes_array.size(), 1000u);
  float maxX = -1e9f, maxZ = 0;
  for (auto& c : w.glass->cubes_array) {
    maxX = std::max(maxX, c->transform().position().x);
    maxZ = std::max(maxZ, std::fabs(c->transform().position().z));
  }
  EXPECT_LE(maxX, 1000);
  // Ordinary scenes keep pillars within 100 of the z axis, so one beyond that proves the wider
  // spread is in use.
  EXPECT_GT(maxZ, 100);
  EXPECT_LE(maxZ, 300);
}

TEST(Scatterers, MazeBuildsItsGridAndLaterFreesOnlyWallsWithBodies) {
  struct Case {
    int x0, x1, y0, y1, walls;
  };
  // The upper bounds are exclusive: x from 0 to 6 by 2 gives 0, 2, 4 and y from 0 to 4 gives 0, 2,
  // so 3 x 2 = 6 walls. Equal or reversed bounds give an empty grid, not an endless loop.
  for (Case c : {Case{0, 6, 0, 4, 6}, Case{5, 5, 0, 4, 0}, Case{0, 6, 4, 0, 0}, Case{6, 0, 0, 4, 0}}) {
    World w;
    tv::Physics::install(w.e());
    tv::GameObject* wall = w.make("Wall", nullptr, tv::Vec3(0, 0.8f, 0));
    wall->tag = "Wall";
    auto* tplBody = fxtest::add<tv::RigidBody>(wall, "RigidBody");
    tplBody->constraints = tv::RigidbodyConstraints::FreezeAll;
    // It shares the tag with the maze walls, so the later release comes across it and must pass
    // over it without a log line.
    tv::GameObject* levelWall = w.make("LevelWall");  // a level's own wall has no body
    levelWall->tag = "Wall";
    auto* maze = w.make("Maze")->addComponent<MazeGenerator>();
    maze->wall = wall;
    maze->x0 = c.x0, maze->x1 = c.x1, maze->y0 = c.y0, maze->y1 = c.y1, maze->xSpace = 2, maze->ySpace = 2;
    w.frames(1);
    EXPECT_EQ(maze->wallCount(), c.walls) << c.x0 << " " << c.x1;
    // The template is hidden even when the grid is empty, so this check comes before the early
    // continue.
    EXPECT_FALSE(wall->activeSelf());
    if (c.walls == 0) continue;
    auto copies = maze->gameObject()->transform().childCount();
    ASSERT_EQ(copies, c.walls);
    tv::RigidBody* body = maze->transform()->child(0)->gameObject()->getComponent<tv::RigidBody>();
    ASSERT_TRUE(body);
    tv::Vec3 p = maze->transform()->child(0)->position();
    EXPECT_EQ(p.y, 0.8f);
    // The first copy belongs to grid corner (0, 0); the box allows a random shift from -2 to 1 on
    // x and z, while the height stays the template's 0.8.
    EXPECT_TRUE(p.x >= -2 && p.x <= 1 && p.z >= -2 && p.z <= 1);
    // With the first frame this makes 499, and the walls must still be frozen. Two more reach 501,
    // so the release is pinned to frame 500 or 501.
    w.frames(498);
    EXPECT_EQ(body->constraints, tv::RigidbodyConstraints::FreezeAll);
    w.frames(2);
    EXPECT_EQ(body->constraints, tv::RigidbodyConstraints::None);
    EXPECT_FALSE(w.e().log().contains("LevelWall"));
  }
}

TEST(Scatterers, HandsHideOnceTheAvatarIsMoreThanSixAheadAndReturnAtOnce) {
  World w;
  tv::GameObject* player = w.make("Player");
  player->tag = "Player";
  tv::GameObject* hands = w.make("Hands", nullptr, tv::Vec3(10, 0, 0));
  for (int i = 0; i < 3; ++i) w.make("Hand", &hands->transform());
  auto* script = hands->addComponent<InActiveHands_script>();
  struct Case {
    float ahead;
    bool shown;
  };
  // All cases run in one world, so the order matters: going from 7 to 6 tests the return within a
  // single frame. The limit is strict, as 6 still shows the hands and 6.01 hides them.
  for (Case c : {Case{0, true}, Case{6.5f, false}, Case{7, false}, Case{6, true}, Case{-3, true}, Case{6.01f, false}}) {
    player->transform().setPosition(tv::Vec3(10 + c.ahead, 0, 0));
    w.frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hands->transform().child(i)->gameObject()->activeSelf(), c.shown) << c.ahead;
    // The timer doubles as a state flag: it has to be back at 0 as soon as the hands show again.
    EXPECT_EQ(script->hiddenTimer != 0, !c.shown);
  }
}

TEST(Scatterers, AStillRagDollIsKickedUpward) {
  World w;
  tv::Physics::install(w.e());
  tv::GameObject* doll = w.make("Doll");
  auto* body = doll->addComponent<tv::RigidBody>();
  body->useGravity = false;
  auto* rag = doll->addComponent<RagDollClone>();
  w.frames(1);
  // Placed in its box, then one physics step at the start speed (at most 5 x forceRange) moved it.
  const tv::Vec3 p = doll->transform().position();
  const float step = 5 * rag->forceRange / 60 + 1e-3f;
  EXPECT_TRUE(p.y >= 30 && p.y <= 60 && p.z >= -6 - step && p.z <= -3 + step && std::fabs(p.x) <= 50 + step)
      << p.x << " " << p.y << " " << p.z;
  for (int i = 0; i < 20; ++i) {
    // Zeroing the velocity makes the doll count as still each round. Calling update directly keeps
    // a physics step from changing the kick before it is read, and twenty rounds sample its random
    // range.
    body->setVelocity(tv::Vec3(0));
    rag->update();
    const tv::Vec3 v = body->velocity();
    EXPECT_TRUE(v.y >= 0 && v.y <= 200 && std::fabs(v.x) <= 200 && std::fabs(v.z) <= 200);
  }
  // Below -20 it comes back to the sky.
  doll->transform().setPosition(tv::Vec3(0, -25, 0));
  rag->update();
  EXPECT_GE(doll->transform().position().y, 30);
}
