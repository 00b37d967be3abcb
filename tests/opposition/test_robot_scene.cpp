// The robot group of the first level, loaded as the game loads it, and played.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "hacking/hackButton.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "opposition/enemy_lines.h"
#include "support/LevelWorld.h"

namespace {
struct Level : tv::test::LevelWorld {
  std::vector<enemySc*> robots;
  CubeMover* avatar = nullptr;
  Level() {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
    engine.scenes().loadScene("CombineTest");
    // The first room's robots: the section the level starts in (the next one streams in too).
    for (enemySc* r : engine.findObjectsOfType<enemySc>())
      if (r->gameObject()->scene()->name == "split_0" &&
          r->gameObject()->transform().root()->gameObject()->name == "Scene_Robots")
        robots.push_back(r);
    avatar = findAvatar();
  }
};
}  // namespace

TEST(RobotScene, TheFirstLevelHoldsARobotGroupAsTheRobotsExpectIt) {
  Level l;
  ASSERT_EQ(l.robots.size(), 3u);
  l.frames(2);
  EXPECT_FALSE(l.engine.log().contains("has no field")) << "the template binds cleanly";
  EXPECT_FALSE(l.engine.log().contains("robot \"")) << "no robot complains";
  ASSERT_TRUE(l.engine.findWithTag("hackButton"));
  EXPECT_TRUE(l.engine.findWithTag("hackButton")->getComponent<hackButton>()->pressed) << "auto-hack";
  for (enemySc* r : l.robots) {
    tv::GameObject* go = r->gameObject();
    const std::string name = go->transform().parent()->gameObject()->name;
    tv::Transform* section = go->transform().parent()->parent()->parent();
    ASSERT_TRUE(section) << name;
    EXPECT_EQ(go->transform().parent()->parent()->gameObject()->name, "Enemies") << name;
    EXPECT_NE(section->gameObject()->name.find("Scene"), std::string::npos) << name;
    EXPECT_EQ(r->enemies_scripts.size(), 2u) << name << ": the other two are its group";
    EXPECT_EQ(r->moveTarget.size(), 6u) << name << ": every point lies within 35";
    for (auto& p : r->moveTarget)
      EXPECT_LT(tv::math::distance(p->transform().position(), r->transform()->position()), 35.0f);
    EXPECT_EQ((enemy_lines::layerMask >> go->layer) & 1u, 0u) << name << ": robots do not block sight";
    ASSERT_TRUE(r->lines_parent) << name;
    EXPECT_EQ(r->lines_parent->enemy_lines_children.size(), 1u) << name;
    EXPECT_TRUE(r->robotBody && r->collider && r->armLJoint3 && r->hackCircle_sprite && r->chase_audio) << name;
    EXPECT_EQ(r->speechClips.size(), 2u) << name;
    EXPECT_FALSE(r->blobShadowProjector_obj->activeSelf()) << name << ": the blob shadow starts off";
  }
}

TEST(RobotScene, ARobotThatSeesTheAvatarChasesAndCatchesItAndTheLevelRestarts) {
  Level l;
  ASSERT_TRUE(l.avatar);
  l.frames(30);
  // The first checkpoint's tutorial slow motion (0.1) would make the chase outlast the test.
  if (PlayerSkills* skills = l.avatar->getComponent<PlayerSkills>()) skills->Set_Tutorial_ReflexVal(0.4f);
  enemySc* robot = l.robots.front();
  // The avatar steps in front of the robot, a little to the side of its cone's middle.
  const tv::Transform& body = robot->robotBody->transform();
  tv::Vec3 spot = robot->transform()->position() + body.forward() * 4.0f + body.right() * 0.5f;
  spot.y = l.avatar->transform()->position().y;
  if (auto* agent = l.avatar->agent.get()) agent->warp(spot);
  l.avatar->transform()->setPosition(spot);
  if (l.avatar->input) l.avatar->input->raycastPoint = spot;
  bool chased = false;
  for (int i = 0; i < 600 && l.avatar->alive; ++i) {
    l.frames(1);
    if (robot->detectionTimer >= 0) chased = true;
  }
  EXPECT_TRUE(chased) << "it saw the avatar";
  ASSERT_FALSE(l.avatar->alive) << "and caught it";
  EXPECT_TRUE(robot->playerCaught ||
              std::any_of(l.robots.begin(), l.robots.end(), [](enemySc* r) { return r->playerCaught; }));
  // 2.5 s of game time after the catch the level restarts: the avatar lives, no robot holds it.
  for (int i = 0; i < 60 * 6 && !l.avatar->alive; ++i) l.frames(1);
  EXPECT_TRUE(l.avatar->alive);
  l.frames(10);
  for (enemySc* r : l.robots) {
    EXPECT_FALSE(r->playerCaught);
    EXPECT_LT(r->detectionTimer, 0) << "patrolling after the restart";
  }
}
