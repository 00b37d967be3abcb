// What a player sees of hacking in the first level, drawn offscreen and saved as PNG in the tests'
// output folder: the robot's arcs and the link to the avatar's device while it is being hacked,
// the barrier and the tutorial arrows once it is hacked, and the overlay's title as it types.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/ArrowGroups_HackTuto.h"
#include "hacking/HackDevice_script.h"
#include "hacking/RobotHackBarrier.h"
#include "hacking/Robot_hack_electric_script.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

TEST(FirstLevelScreenshot, ArcsToTheDeviceThenTheOpenBarrierThenTheTypingTitle) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::EngineOptions eo;
  eo.headless = false;
  eo.seed = 7;
  tv::test::LevelWorld w(eo);
  tv::RenderService* render = w.e().service<tv::RenderService>();
  if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(w.open("Level_1"));
  w.frames(2);
  enemySc* bot = w.e().findObjectOfType<enemySc>();
  tv::GameObject* player = w.findPlayer();
  ASSERT_TRUE(bot && player);
  ASSERT_TRUE(w.e().findWithTag("HackDeviceModel")) << "the avatar carries its device";
  // Blind, so the avatar can stay at its back while it hacks.
  if (Enemy_lines_parent* sight = bot->lines_parent.get()) sight->setEnabled(false);
  auto shadowBot = [&] {
    player->transform().setPosition(bot->transform()->position() + tv::Vec3(-2.2f, 0.3f, 0));
    w.frames(1);
  };
  for (int i = 0; i < 120 && !bot->currentlyBeingHacked; ++i) shadowBot();
  ASSERT_TRUE(bot->currentlyBeingHacked);
  for (int i = 0; i < 40; ++i) shadowBot();
  ASSERT_TRUE(bot->hackLineToPlayer_needed);
  auto* arcs = w.e().findObjectOfType<Robot_hack_electric_script>();
  ASSERT_TRUE(arcs && arcs->lr);
  const tv::Vec3 device = w.e().findWithTag("HackDeviceModel")->transform().position();
  // Read after the frame: the avatar has turned a little since, swinging the device at its hand.
  EXPECT_LT(tv::math::distance(arcs->lr->getPosition(0), device), 0.8f) << "the arc reaches the avatar's device";
  EXPECT_GT(tv::math::distance(arcs->lr->getPosition(0), arcs->transform()->position()), 1.5f);
  tv::Texture shot;
  ASSERT_TRUE(render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("firstlevel_robot_arcs.png")));

  for (int i = 0; i < 300 && !bot->hacked; ++i) shadowBot();
  ASSERT_TRUE(bot->hacked);
  for (int i = 0; i < 60; ++i) shadowBot();  // the lock's spin
  EXPECT_TRUE(w.e().findObjectOfType<RobotHackBarrier>()->unlocked);
  EXPECT_TRUE(w.e().findObjectOfType<ArrowGroups_HackTuto>()->hacked);
  ASSERT_TRUE(render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("firstlevel_robot_hacked.png")));

  // An info station's overlay over the level: its title types, a character every 0.09 s.
  w.e().scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  w.frames(66);
  tv::GameObject* title = w.e().find("InfoTerminal/Title");
  ASSERT_TRUE(title);
  const std::string typed = title->getComponent<tv::Text>()->text;
  EXPECT_GT(typed.size(), 5u);
  EXPECT_LT(typed.size(), 20u);
  EXPECT_EQ(std::string("TOVIKA_SECURITY_HACK.EXE").rfind(typed, 0), 0u) << typed;
  ASSERT_TRUE(render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("firstlevel_overlay_title.png")));
}
