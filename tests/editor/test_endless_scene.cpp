// Endless mode as a player runs it, on the fixed clock: a level builds from counter 0, hacked
// terminals raise the counter and the saved record, the exit brings a level made for the new
// counter, a death starts the run again at 0 with skills at 1, and a walled-off exit is opened
// by destroying generated obstacles only, one a frame, within the first 10 s.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/LocalizationJSONParser.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/SecurityTerminal_Infinite.h"
#include "editor/Teleporter.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"
#include "support/ShotWorld.h"

namespace {
using V = tv::Vec3;

struct EndlessRun {
  tv::Engine& e;
  std::function<void(const std::string&)> shot = [](const std::string&) {};
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
  }
  Teleporter* tp() { return e.findObjectOfType<Teleporter>(); }
  std::string counter() { return e.find("InfiniteHUD/TerminalCounter")->getComponent<tv::Text>()->text; }
  // Frames until the current generation is done.
  void settle() {
    frames(2);
    for (int i = 0; i < 200 && tp()->Generating(); ++i) frames(1);
    ASSERT_FALSE(tp()->Generating());
    frames(2);
  }
  std::vector<SecurityTerminal*> terminals() { return e.findObjectsOfType<SecurityTerminal>(); }
  // The difficulty the last layout was drawn for, from its counts line ("T : R : D : U").
  int countsLines() { return e.log().count(" : "); }
};

void endlessRun(EndlessRun& r) {
  tv::Engine& e = r.e;
  PrefKeys::InfiniteCount.set(e.prefs(), 0);
  PrefKeys::language.set(e.prefs(), "en");
  r.settle();
  EXPECT_EQ(r.counter(), "0");
  ASSERT_TRUE(e.findWithTag("Player"));
  EXPECT_FALSE(r.tp()->editObjects->activeSelf()) << "the grid wakes only to generate";
  Edit_boxes* grid = r.tp()->edit_boxes_script.get();
  ASSERT_TRUE(grid);
  EXPECT_GE(grid->level.terminals.size(), 1u);
  EXPECT_EQ(grid->level.robots.size(), 3u);  // counter 0
  EXPECT_TRUE(grid->level.turrets.empty());
  ASSERT_EQ(r.terminals().size(), grid->level.terminals.size());
  // The way from the entry to the exit is open after the first seconds.
  r.frames(30);
  tv::NavMeshPath path;
  e.service<tv::NavMesh>()->calculatePath(Teleporter::kEntry, Teleporter::kExit, path);
  EXPECT_EQ(path.status, tv::NavMeshPathStatus::PathComplete);
  r.shot("endless_level");

  // Hacks raise the counter and the record at once.
  const int hacked = static_cast<int>(r.terminals().size());
  for (SecurityTerminal* t : r.terminals()) t->unlocked = true;
  r.frames(3);
  EXPECT_EQ(r.counter(), std::to_string(hacked));
  EXPECT_EQ(PrefKeys::InfiniteCount.get(e.prefs()), hacked);
  r.frames(3);
  EXPECT_EQ(r.counter(), std::to_string(hacked)) << "each terminal counts once";
  r.shot("endless_hacked");

  // The exit: skills carry over, the old avatar walks out, a level for the counter is built.
  tv::GameObject* avatar = e.findWithTag("Player");
  avatar->getComponent<PlayerSkills>()->hackLevel = 5;
  tv::Collider* col = avatar->getComponent<tv::Collider>();
  ASSERT_TRUE(col);
  const int before = r.countsLines();
  r.tp()->onTriggerEnter(*col);
  r.tp()->onTriggerEnter(*col);  // a second entry starts nothing
  EXPECT_TRUE(r.tp()->Generating());
  r.tp()->player_script->alive = false;  // caught on the way out: the run goes on
  r.settle();
  r.frames(120);
  EXPECT_FALSE(r.tp()->regenerating);
  r.shot("endless_next_level");
  EXPECT_EQ(r.countsLines(), before + 1);
  EXPECT_NE(e.findWithTag("Player"), avatar);
  EXPECT_EQ(e.findWithTag("Player")->getComponent<PlayerSkills>()->hackLevel, 5);
  EXPECT_EQ(r.counter(), std::to_string(hacked));
  std::vector<std::string> pieces;
  const std::string lang = PrefKeys::language.get(e.prefs());
  const std::string word = SecurityTerminal_Infinite::RecordWord(
      LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 64, lang), lang, pieces);
  EXPECT_EQ(word, "RECORD");
  EXPECT_EQ(e.find("InfiniteHUD/RecordLabel")->getComponent<tv::Text>()->text, word + ": " + std::to_string(hacked));

  // A death: after 1.5 s the counter is 0; the new level has counter 0's difficulty and skills 1.
  r.tp()->player_script->alive = false;
  r.frames(60);
  EXPECT_EQ(r.counter(), std::to_string(hacked)) << "not before 1.5 s";
  r.frames(40);
  EXPECT_EQ(r.counter(), "0");
  r.settle();
  r.shot("endless_after_death");
  EXPECT_EQ(grid->level.robots.size(), 3u);
  EXPECT_TRUE(grid->level.turrets.empty());
  EXPECT_EQ(e.findWithTag("Player")->getComponent<PlayerSkills>()->hackLevel, 1);
  r.frames(100);
  EXPECT_FALSE(r.tp()->regenerating);
  EXPECT_EQ(PrefKeys::InfiniteCount.get(e.prefs()), hacked) << "the record outlives the run";
}

TEST(EndlessScene, RunCountsHacksCarriesSkillsAndRestartsOnDeath) {
  tv::test::LevelWorld w;
  ASSERT_TRUE(w.open("Scenes/Infinite"));  // the start menu's way in
  ASSERT_EQ(w.e().scenes().activeScene()->name, "Infinite");
  EndlessRun r{w.e()};
  endlessRun(r);
}

TEST(EndlessScene, WalledOffExitLosesGeneratedObstaclesOnly) {
  tv::test::LevelWorld w;
  ASSERT_TRUE(w.open("Infinite"));
  EndlessRun r{w.e()};
  r.settle();
  tv::Engine& e = w.e();
  Edit_boxes* grid = r.tp()->edit_boxes_script.get();
  // A full wall of obstacles across the level at x = 4.
  auto wallUp = [&] {
    for (float z = -13; z <= 13; z += 2) {
      tv::GameObject* o = e.clone(grid->obstacle_original.get(), &grid->editedObject_folder->transform());
      o->transform().setLocalPosition(V(4, 0.75f, z));
      o->transform().setLocalScale(V(2, 1.5f, 2.2f));
      o->setActive(true);
    }
  };
  const size_t roomWalls = e.findAllWithTag("Wall").size() - grid->level.obstacles.size();
  r.tp()->levelClearPathTimer = 0;
  wallUp();
  const size_t walls = e.findAllWithTag("Wall").size();
  r.frames(1);
  EXPECT_EQ(e.findAllWithTag("Wall").size(), walls - 1) << "one obstacle a frame";
  r.frames(60);
  tv::NavMeshPath path;
  e.service<tv::NavMesh>()->calculatePath(Teleporter::kEntry, Teleporter::kExit, path);
  EXPECT_EQ(path.status, tv::NavMeshPathStatus::PathComplete);
  EXPECT_GE(e.findAllWithTag("Wall").size(), roomWalls);
  EXPECT_TRUE(e.log().contains("path wall destroyed"));

  // After 10 s nothing is opened any more.
  r.frames(600);
  wallUp();
  const size_t late = e.findAllWithTag("Wall").size();
  r.frames(10);
  EXPECT_EQ(e.findAllWithTag("Wall").size(), late);
}

TEST(EndlessScene, Screenshots) {
  tv::test::ShotWorld s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  s.engine.scenes().loadScene("Infinite");
  tv::Texture shot;
  EndlessRun r{s.engine, [&](const std::string& name) { s.save(name, shot); }};
  endlessRun(r);
}

}  // namespace
