// A level restart relocks the terminals of every section of the first level.
#include <gtest/gtest.h>

#include "core/Input_script.h"
#include "core/Scene_activateObj.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"

// Runs on the real CombineTest scene instead of hand-made objects, so the link from section to
// terminals is the one the level ships with.
TEST(RestartSections, ARestartRelocksTheTerminalsAWinUnlocked) {
  tv::test::LevelWorld level;
  tv::Engine& engine = level.engine;
  ASSERT_TRUE(engine.scenes().loadBuildList());
  engine.scenes().loadScene("CombineTest");
  for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);

  auto terminals = engine.findObjectsOfType<SecurityTerminal>();
  // An empty list would let both loops below pass without checking a terminal.
  ASSERT_FALSE(terminals.empty());
  ASSERT_FALSE(engine.findObjectsOfType<Scene_activateObj>().empty()) << "the terminals' section knows them";
  // Sets the state of a won hack directly, without playing the hack; both fields must be undone by
  // the restart.
  for (SecurityTerminal* t : terminals) {
    t->unlocked = true;
    t->percentage = 100;
  }
  Input_script* hub = engine.findWithTag("MainCamera")->getComponent<Input_script>();
  ASSERT_TRUE(hub);
  hub->RestartLevel();
  for (SecurityTerminal* t : terminals) {
    EXPECT_FALSE(t->unlocked) << t->gameObject()->name;
    EXPECT_FLOAT_EQ(t->percentage, 0.0f) << t->gameObject()->name;
  }
}
