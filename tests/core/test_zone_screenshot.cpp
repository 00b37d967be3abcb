// The campaign's first zone as a player sees it, drawn offscreen: the locked exit, the gate
// opening when its terminal is hacked (lights, ring), the exit door sliding open, the result
// panel typed after leaving, and a data file shrinking under its caption. The robots of the
// section are switched off so nothing catches the avatar. Frames go to the tests' output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/LevelEnd_continuous.h"
#include "core/PrefKeys.h"
#include "core/Scene_activateObj.h"
#include "core/doorScript.h"
#include "core/fileFolder_script.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

template <class T>
T* named(tv::Engine& e, const std::string& name) {
  for (T* c : e.findObjectsOfType<T>(true))
    if (c->gameObject()->name == name) return c;
  return nullptr;
}

}  // namespace

TEST(ZoneScreenshot, GateOpensDoorSlidesPanelTypesFolderRises) {
  tv::test::LevelWorld level(tv::test::LevelWorld::drawnOptions(7));
  tv::Engine& e = level.engine;
  tv::RenderService* render = level.drawing();
  if (!render) GTEST_SKIP() << "no OpenGL 3.3 context here";
  PrefKeys::language.set(e.prefs(), "EN");
  PrefKeys::combinedLoadPoint.set(e.prefs(), 1);
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("CombineTest");
  level.frames(10);

  LevelEnd_continuous* gate = named<LevelEnd_continuous>(e, "ExitGate");
  doorScript* exitDoor = named<doorScript>(e, "ExitDoor");
  doorScript* entryDoor = named<doorScript>(e, "EntryDoor");
  SecurityTerminal* terminal = named<SecurityTerminal>(e, "securityTerminal_C");
  ASSERT_TRUE(gate && exitDoor && entryDoor && terminal);
  if (tv::GameObject* robots = e.find("Scene_1/Enemies_hall")) robots->setActive(false);
  if (auto* s = gate->transform()->parent()->parent()->parent()->gameObject()->getComponent<Scene_activateObj>())
    s->setEnabled(false);

  tv::GameObject* player = level.findPlayer();
  Input_script* hub = level.findHub();
  ASSERT_TRUE(player && hub);
  auto place = [&](tv::Vec3 p) {
    player->transform().setPosition(p);
    hub->raycastPoint = p;
  };
  auto shot = [&](const std::string& name) {
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath(name)));
  };

  // Through the open entry into the zone; the exit stays shut while its terminal is locked.
  place(tv::Vec3(15.6f, 0, 4));
  level.frames(20);
  place(tv::Vec3(17.5f, 0, 4));
  level.frames(20);
  EXPECT_TRUE(entryDoor->firstEntered);
  place(tv::Vec3(24.5f, 0, 6));  // over the zone's label
  level.frames(30);
  shot("zone_label.png");
  ASSERT_EQ(gate->terminals_scripts.size(), 1u);
  place(tv::Vec3(40, 0, 4));
  level.frames(40);
  EXPECT_FALSE(gate->unlocked);
  EXPECT_FLOAT_EQ(exitDoor->door1_lerp, 0);
  shot("zone_locked.png");

  // Hacked: the gate opens and its ring spreads; the door slides open for the player.
  terminal->unlocked = true;
  level.frames(40);
  EXPECT_TRUE(gate->unlocked);
  EXPECT_EQ(gate->gameObject()->layer, 21);
  EXPECT_FALSE(gate->seen);
  shot("zone_ring.png");
  // The shut leaves cut the walkers' mesh up to the door: the avatar walks its last steps there.
  place(tv::Vec3(44, 0, 4));
  for (int i = 0; i < 300 && exitDoor->door1_lerp < 1; ++i) level.frames(1);
  EXPECT_FLOAT_EQ(exitDoor->door1_lerp, 1);
  shot("zone_open.png");

  // Out of the zone: the panel types time, rank and the three achievement lines.
  const float clock = exitDoor->timer;
  EXPECT_GT(clock, 1.5f);
  place(tv::Vec3(47.3f, 0, 4));
  level.frames(150);
  EXPECT_TRUE(exitDoor->firstExited);
  ASSERT_TRUE(exitDoor->timerAtExit_textComp);
  EXPECT_NE(exitDoor->timerAtExit_textComp->text.find(" RANK"), std::string::npos);
  EXPECT_TRUE(PrefKeys::zoneTime(1).exists(e.prefs()));
  level.frames(60);
  shot("zone_result.png");  // from where the player stands, 2 past the exit door

  // A data file: it shrinks and rises under its caption.
  fileFolder_script* folder = named<fileFolder_script>(e, "fileFolder_1");
  ASSERT_TRUE(folder);
  const tv::Vec3 file = folder->transform()->position();
  place(tv::Vec3(file.x, 0, file.z + 2));
  level.frames(10);
  place(tv::Vec3(file.x, 0, file.z + 0.2f));
  level.frames(100);
  EXPECT_EQ(PrefKeys::fileFolder(1).get(e.prefs()), 1);
  shot("zone_folder.png");
}
