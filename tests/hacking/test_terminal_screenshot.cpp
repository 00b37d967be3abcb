// What a player sees when a terminal hack reaches 99 %: the first level drawn offscreen, the avatar
// left standing by the terminal next to its start until the grid mini-game opens over the stopped
// level. The level's robots are switched off first, since a called robot would catch the avatar
// before the meter fills. The frame is saved as PNG in the tests' output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PrefKeys.h"
#include "core/Scene_activateObj.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

TEST(TerminalScreenshot, MiniGameOpensOverTheStoppedLevelAtNinetyNine) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::EngineOptions eo;
  eo.headless = false;
  eo.seed = 5;
  tv::test::LevelWorld level(eo);
  tv::Engine& engine = level.engine;
  tv::RenderService* render = engine.service<tv::RenderService>();
  if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";

  ASSERT_TRUE(engine.scenes().loadBuildList());
  PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
  engine.scenes().loadScene("CombineTest");
  tv::GameObject* robots = engine.findWithTag("Enemy");
  ASSERT_TRUE(robots);
  // The robots' group: Scene_Robots / Enemies / RobotX / Robot, in the first room's section.
  tv::Transform* group = robots->transform().parent()->parent();
  ASSERT_EQ(group->gameObject()->name, "Enemies");
  group->gameObject()->setActive(false);
  // The section would switch its robots back on while the avatar is inside it.
  if (auto* section = group->parent()->gameObject()->getComponent<Scene_activateObj>()) section->setEnabled(false);

  // Terminal A stands within reach of the avatar's start.
  SecurityTerminal* terminal = nullptr;
  for (SecurityTerminal* t : engine.findObjectsOfType<SecurityTerminal>())
    if (t->gameObject()->name == "securityTerminal_A") terminal = t;
  ASSERT_TRUE(terminal);
  tv::GameObject* player = engine.findWithTag("Player");
  ASSERT_TRUE(player);

  // Only the saved frame is drawn: the hundreds before it are stepped the same way, unseen.
  render->draw = false;
  auto frame = [&] { engine.frame(1.0f / 60.0f); };
  int n = 0;
  for (; n < 900 && !terminal->miniGameLoaded; ++n) frame();
  ASSERT_TRUE(terminal->miniGameLoaded) << "the meter filled in " << n << " frames";
  EXPECT_NEAR(n / 60.0f, 7.1f, 0.5f);
  BlockStealth_parent_script* board = nullptr;
  for (int i = 0; i < 120 && !(board && board->initialized); ++i) {
    frame();
    board = engine.findObjectOfType<BlockStealth_parent_script>();
  }
  ASSERT_TRUE(board && board->initialized);
  const tv::Vec3 avatarAt = player->transform().position();
  // Let the overlay's opening settle; the last frame is the one drawn.
  for (int i = 0; i < 89; ++i) frame();
  render->draw = true;
  frame();

  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0) << "the level stands still under the mini-game";
  EXPECT_EQ(player->transform().position(), avatarAt);
  EXPECT_EQ(terminal->percentageText->text, "99%");
  EXPECT_FALSE(board->killed);
  EXPECT_FALSE(board->unlocked);

  tv::Texture shot;
  ASSERT_TRUE(render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("terminal_minigame.png")));
  // The player's block shows green in the middle of the drawn board.
  const tv::Vec2 c = board->playerRect->screenRect().center();
  const tv::Color p = shot.getPixel(static_cast<int>(c.x), static_cast<int>(c.y));
  EXPECT_GT(p.g, 0.8f);
  EXPECT_LT(p.r, 0.3f);
}
