// The wheeled-boss arena as a player sees it, drawn offscreen from the campaign at checkpoint 28:
// the falling copy, the boss rising while the pillars come down, the laser sweep, the punching
// arms, the jump and its reddening marker, pillars filling and "XX" near the boss, and the win:
// flash, shrink, the wall turning, the white fade. Phases are reached by setting the boss's
// clock, so only the set piece runs in full. Frames go to the tests' output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/hackButton.h"
#include "opposition/Boss_Laser.h"
#include "opposition/Boss_Level_HackedChecker.h"
#include "opposition/Boss_Starter_Trigger.h"
#include "opposition/HackableMonolith.h"
#include "opposition/WheelyBoss_script.h"
#include "support/BossArena.h"
#include "support/Paths.h"

using BossState = WheelyBoss_script::BossState;

TEST(BossArenaScreenshot, SetPieceFightAndWin) {
  tv::test::LevelWorld level(tv::test::LevelWorld::drawnOptions(11));
  tv::Engine& e = level.engine;
  tv::RenderService* render = level.drawing();
  if (!render) GTEST_SKIP() << "no OpenGL 3.3 context here";
  PrefKeys::language.set(e.prefs(), "EN");
  ASSERT_TRUE(tv::test::openBossArena(level));
  auto* trigger = e.findObjectOfType<Boss_Starter_Trigger>(true);
  auto* boss = e.findObjectOfType<WheelyBoss_script>(true);
  auto* referee = e.findObjectOfType<Boss_Level_HackedChecker>(true);
  ASSERT_TRUE(trigger && boss && referee);
  tv::GameObject* player = level.findPlayer();
  Input_script* hub = level.findHub();
  ASSERT_TRUE(player && hub);
  tv::Camera* cam = tv::Camera::main(e);
  ASSERT_TRUE(cam);
  auto shot = [&](const std::string& name) {
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath(name)));
  };
  // Runs frames without drawing them (the camera off), then one drawn frame.
  auto skip = [&](int n) {
    cam->setEnabled(false);
    level.frames(n);
    cam->setEnabled(true);
    level.frames(1);
  };

  EXPECT_NEAR(player->transform().position().x, 1629.1f, 1);
  shot("boss_arena_door.png");
  // Through the ring's gap up to the entrance box.
  player->transform().setPosition(tv::Vec3(1633.5f, 0, -101));
  hub->raycastPoint = player->transform().position();
  level.frames(5);
  tv::Collision touch;
  touch.gameObject = player;
  trigger->onCollisionEnter(touch);
  level.frames(25);
  shot("boss_arena_fall.png");
  skip(200);
  shot("boss_arena_rise.png");
  skip(500);
  ASSERT_TRUE(trigger->handedBack());
  EXPECT_TRUE(boss->enabled());
  shot("boss_arena_handback.png");

  // A death in the fight: the avatar re-forms on the last checkpoint, inside the shut fence.
  CubeMover* avatar = level.findAvatar();
  ASSERT_TRUE(avatar);
  avatar->KiledByTurret();
  skip(2);
  for (int i = 0; i < 900 && !avatar->alive; ++i) level.frames(1);
  ASSERT_TRUE(avatar->alive);
  skip(40);
  EXPECT_GT(player->transform().position().x, 1624.5f);
  EXPECT_LT(player->transform().position().x, 1634.5f);
  shot("boss_arena_respawn.png");

  // The laser sweep at full length.
  player->transform().setPosition(tv::Vec3(1650, 0, -101));
  hub->raycastPoint = player->transform().position();
  boss->currentState = BossState::Laser;
  boss->attackStateNum = 2;
  boss->timer = 6;
  for (Boss_Laser* l : tv::alive(boss->boss_laser_scripts)) {
    l->laserOnTimer = 6;
    l->laserDistance = 300;
  }
  skip(10);
  shot("boss_arena_laser.png");

  // Punching arms.
  boss->currentState = BossState::Punching;
  boss->attackStateNum = 4;
  boss->timer = 1;
  skip(40);
  shot("boss_arena_punch.png");

  // The jump: hovering, the marker reddening.
  boss->currentState = BossState::Jumping;
  boss->attackStateNum = 0;
  boss->timer = 5;
  skip(20);
  shot("boss_arena_jump.png");

  // Pillars: one filling beside the avatar, another blocked by the boss ("XX").
  boss->currentState = BossState::Idle;
  boss->timer = 0;
  skip(1);
  auto pillars = referee->monolith_scripts;
  ASSERT_EQ(pillars.size(), 6u);
  pillars[0]->percentage = 55;
  pillars[1]->percentage = 101;
  pillars[1]->unlocked = true;
  const tv::Vec3 p2 = pillars[2]->transform()->position();
  boss->transform()->setPosition(tv::Vec3(p2.x + 3, 0.65f, p2.z));
  const tv::Vec3 p0 = pillars[0]->transform()->position();
  player->transform().setPosition(tv::Vec3(p0.x + 3, 0, p0.z));
  hub->raycastPoint = player->transform().position();
  skip(10);
  EXPECT_EQ(pillars[2]->numberText->text, "XX");
  shot("boss_arena_pillars.png");

  // The win.
  for (auto& ref : pillars) {
    HackableMonolith* m = ref.get();
    m->percentage = 101;
    m->unlocked = true;
  }
  skip(300);
  shot("boss_arena_flash.png");
  skip(650);
  shot("boss_arena_shrink.png");
  skip(400);
  shot("boss_arena_wall.png");
  skip(300);
  EXPECT_TRUE(referee->wallOpen());
  player->transform().setPosition(tv::Vec3(1720, 0, -101));
  hub->raycastPoint = player->transform().position();
  skip(80);
  shot("boss_arena_fade.png");
}
