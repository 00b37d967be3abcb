// The custom-level list scene and the editor's play build, driven through their components: the
// rows' layout, refused names, deleting a name listed twice, names that cannot hold a level,
// what the play build makes of drone points, border obstacles and turret facings, and the patrol
// points of the robots it builds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelText.h"
#include "editor/Level_Editor_Indiv_LevelButton.h"
#include "editor/Level_Editor_Selection.h"
#include "editor/Teleporter.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "support/LevelWorld.h"

namespace {

using V = tv::Vec3;

// Drives the list scene and the editor through the preferences they share. The list is one text in
// which each name ends with ":", and each level's own text is stored under its name. ListWorld and
// EditorWorld write these values before loading their scene, since the scene reads them as it
// opens, then run two frames and look up the component under test. In the editor the lists in
// grid->level are the source: InstantiateObjects() builds objects from them, DeleteObjects()
// removes the objects but not the lists, and SaveLists() writes them as text.
struct ListWorld : tv::test::LevelWorld {
  Level_Editor_Selection* list = nullptr;
  explicit ListWorld(const std::string& names = "") {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::levelNames.set(engine.prefs(), names);
    engine.scenes().loadScene("Editor_SelectionArea");
    frames(2);
    list = engine.findObjectOfType<Level_Editor_Selection>();
  }
  // Read from the preferences and not from the list component, so it shows what would survive a
  // restart of the scene.
  std::string stored() { return PrefKeys::levelNames.get(engine.prefs()); }
};

TEST(EditorList, RowsAreLaidOutFromTheTopAroundTheMiddle) {
  ListWorld w("a:b:c:");
  ASSERT_TRUE(w.list);
  ASSERT_EQ(w.list->indiv_level_buttons.size(), 3u);
  // Rows are 175 apart and centred on 0: row i of n stands at (n - 1) * 87.5 - 175 * i, which for
  // three rows gives 175, 0 and -175. The area's height is 3 * 175 = 525.
  const float ys[] = {175, 0, -175};
  for (size_t i = 0; i < 3; ++i) {
    auto* rt = w.list->indiv_level_buttons[i]->getComponent<tv::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition().y, ys[i]);
    EXPECT_EQ(w.list->indiv_level_buttons[i]->getComponent<Level_Editor_Indiv_LevelButton>()->levelName_textComp->text,
              std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(w.list->scrollArea->size().y, 525);
  // The suggestion takes its number from how many names are listed, here three, not from the names
  // themselves.
  EXPECT_EQ(w.list->newLevel_inputField->text(), "level3");
}

TEST(EditorList, RefusedNamesStoreNothing) {
  ListWorld w("level0:");
  // Refused are names empty after trimming, names with the separator ":", names already listed,
  // also when padded with spaces, and keys the game uses for other values. A level is stored under
  // its own name, so one called "language" would overwrite that setting.
  for (const char* name : {"", "   ", "a:b", "level0", " level0 ", "language", "zone_1_time", "4_escaped"}) {
    w.list->newLevel_inputField->setText(name);
    w.list->Set_NewLevelName();
    EXPECT_EQ(w.stored(), "level0:") << name;
  }
  w.list->newLevel_inputField->setText("  castle ");
  w.list->Set_NewLevelName();
  EXPECT_EQ(w.stored(), "level0:castle:");
  w.frames(1);
  EXPECT_EQ(w.list->indiv_level_buttons.size(), 2u);
  // A value that lost its final ":" never glues the new name onto its last piece.
  PrefKeys::levelNames.set(w.engine.prefs(), "a:b");
  w.list->newLevel_inputField->setText("c");
  w.list->Set_NewLevelName();
  // The "b" had no closing ":" and so was not a complete entry; it is dropped, and "c" follows "a"
  // as a piece of its own.
  EXPECT_EQ(w.stored(), "a:c:");
}

TEST(EditorList, DeletingANameListedTwiceDropsBothAndEmptiesTheText) {
  ListWorld w("a:b:a:");
  PrefKeys::customLevel("a").set(w.engine.prefs(), "(2.0, 0.8, 2.0)\n!\n!\n!\n!\n!\n");
  PrefKeys::customLevel("b").set(w.engine.prefs(), "kept");
  // Works by name, not by row: both entries called "a" leave the list and the text they shared is
  // emptied, while "b" keeps its own.
  w.list->indiv_level_buttons[0]->getComponent<Level_Editor_Indiv_LevelButton>()->DeleteLevel();
  EXPECT_EQ(w.stored(), "b:");
  EXPECT_EQ(PrefKeys::customLevel("a").get(w.engine.prefs()), "");
  EXPECT_EQ(PrefKeys::customLevel("b").get(w.engine.prefs()), "kept");
  w.frames(1);
  EXPECT_EQ(w.list->indiv_level_buttons.size(), 1u);
}

TEST(EditorList, AGameKeyListedByHandIsUnlistedButNeverWritten) {
  ListWorld w("language:");
  PrefKeys::language.set(w.engine.prefs(), "EN");
  // Deleting normally empties the text stored under the name, which here would wipe the language
  // setting; for a game key only the listing may go.
  w.list->indiv_level_buttons[0]->getComponent<Level_Editor_Indiv_LevelButton>()->DeleteLevel();
  EXPECT_EQ(w.stored(), "");
  EXPECT_EQ(PrefKeys::language.get(w.engine.prefs()), "EN");
}

TEST(EditorList, AddingAndDeletingRelabelEveryEntryInPlace) {
  ListWorld w("a:b:c:");
  // Copies the captions at each call, so it has to be called again after every change.
  auto captions = [&] {
    std::vector<std::string> out;
    for (const auto& b : w.list->indiv_level_buttons)
      out.push_back(b->getComponent<Level_Editor_Indiv_LevelButton>()->levelName_textComp->text);
    return out;
  };
  w.list->indiv_level_buttons[1]->getComponent<Level_Editor_Indiv_LevelButton>()->DeleteLevel();
  w.frames(1);
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "c"}));
  // Two rows are centred anew: 87.5 for the first and 87.5 - 175 = -87.5 for the second.
  EXPECT_EQ(w.list->indiv_level_buttons[1]->getComponent<tv::RectTransform>()->anchoredPosition().y, -87.5f);
  // Two entries beside the one other child of the content; an entry left over from the deleted row
  // would raise the count.
  EXPECT_EQ(w.engine.find("ListCanvas/Panel/Scroll/Viewport/Content")->transform().childCount(), 1 + 2);
  w.list->newLevel_inputField->setText("d");
  w.list->Set_NewLevelName();
  w.frames(1);
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(w.list->indiv_level_buttons[0]->getComponent<tv::RectTransform>()->anchoredPosition().y, 175);
  // The entry that showed "b" now opens "c".
  w.list->indiv_level_buttons[1]->getComponent<Level_Editor_Indiv_LevelButton>()->Enter_Level();
  // An entry is reused for other rows, so Enter_Level() must go by the name it shows now and not
  // by the one it was first given.
  EXPECT_EQ(PrefKeys::currentEditorLevel.get(w.engine.prefs()), "c");
}

TEST(EditorList, ALongListShowsEveryRowInViewWhereverItIsScrolled) {
  const int n = 60;
  std::string names;
  for (int i = 0; i < n; ++i) names += "n" + std::to_string(i) + ":";
  ListWorld w(names);
  EXPECT_EQ(w.list->scrollArea->size().y, Level_Editor_Selection::kRowHeight * n);
  const tv::Rect v = w.engine.find("ListCanvas/Panel/Scroll/Viewport")->getComponent<tv::RectTransform>()->screenRect();
  auto* scroll = w.engine.find("ListCanvas/Panel/Scroll")->getComponent<tv::ScrollRect>();
  // 1 is the top of the list and 0 its end, so the rows counted from the top are reached in the
  // order first, middle, last.
  for (const float at : {1.0f, 0.5f, 0.0f}) {  // top, middle, bottom
    SCOPED_TRACE(at);
    scroll->setVerticalNormalizedPosition(at);
    w.frames(2);
    // Each entry shows the name of the row it stands on.
    std::set<int> shown;
    for (const auto& b : w.list->indiv_level_buttons) {
      const float y = b->getComponent<tv::RectTransform>()->anchoredPosition().y;
      // Turns a position back into its row. With 60 rows the first stands at 59 * 87.5 = 5162.5
      // and the last at -5162.5, and (5162.5 + 5162.5) / 175 = 59. The next check compares the
      // exact position, so this rounding cannot hide a misplaced entry.
      const int i = static_cast<int>(std::lround((n - 1) * 87.5f - y) / 175);
      EXPECT_EQ(Level_Editor_Selection::RowY(i, n), y);
      EXPECT_EQ(b->getComponent<Level_Editor_Indiv_LevelButton>()->levelName_textComp->text, "n" + std::to_string(i));
      shown.insert(i);
    }
    // Every row that meets the view has its entry, and little more is made.
    const tv::Rect c = w.list->scrollArea->screenRect();
    // Screen sizes may differ from the 175 of the layout, so the row height is taken from the
    // content's own rectangle. Screen y grows upwards, which puts the top at y + height.
    const float row = c.height / n, top = c.y + c.height;
    int inView = 0;
    for (int i = 0; i < n; ++i) {
      // Row i reaches from top - row * (i + 1) up to top - row * i. It is in view if that span
      // overlaps the viewport; merely touching an edge does not count.
      const bool seen = top - row * (i + 1) < v.y + v.height && top - row * i > v.y;
      inView += seen;
      EXPECT_TRUE(!seen || shown.count(i)) << i;
    }
    // Without this the check above would prove nothing if no row were found in view.
    EXPECT_GE(inView, 2);
    // The list makes entries for the rows in view and at most two more, however many names there
    // are.
    EXPECT_LE(static_cast<int>(shown.size()), inView + 2);
    if (at == 0.0f) EXPECT_TRUE(shown.count(n - 1));
    if (at == 1.0f) EXPECT_TRUE(shown.count(0));
  }
}

struct EditorWorld : tv::test::LevelWorld {
  Edit_boxes* grid = nullptr;
  explicit EditorWorld(const std::string& name, const std::string& text = "") {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::currentEditorLevel.set(engine.prefs(), name);
    // Stored under the bare name, as the editor does; an empty text leaves the key untouched, so
    // the level opens as one never saved.
    if (!text.empty()) engine.prefs().setString(name, text);
    engine.scenes().loadScene("Editor");
    frames(2);
    grid = engine.findObjectOfType<Edit_boxes>();
  }
};

TEST(EditorPlay, NamesThatCannotHoldALevelOpenEmptyAndAreNeverSaved) {
  for (const char* name : {"", "language", "top5_3"}) {
    // The stored text is a readable level with one obstacle, so an empty grid shows that the name
    // was refused and not that the text failed to parse.
    EditorWorld w(name, std::string(name).empty() ? "" : "(2.0, 0.8, 2.0)\n!\n!\n!\n!\n!\n");
    ASSERT_TRUE(w.grid) << name;
    EXPECT_TRUE(w.grid->level.Empty()) << name;
    // Gives the save something to write; otherwise an unchanged preference would prove little.
    w.grid->level.Place(LevelLayout::Kind::Robot, V(0, 0.8f, 0));
    // The default "?" makes an absent key differ from one holding an empty text, so a save that
    // merely created the key would be noticed.
    const std::string before = w.engine.prefs().getString(name, "?");
    w.grid->SaveLists();
    EXPECT_EQ(w.engine.prefs().getString(name, "?"), before) << name;
  }
}

TEST(EditorPlay, TheBuildPairsDronesThinsBordersAndSnapsTurrets) {
  EditorWorld w("level0");
  ASSERT_TRUE(w.grid);
  // A reference to the grid's own layout: what is set here is what InstantiateObjects() builds.
  LevelLayout& l = w.grid->level;
  // Points are paired in the order listed, first with second and third with fourth; the fifth has
  // no partner.
  l.drones = {V(-8, 0.8f, -8), V(8, 0.8f, -8), V(-8, 0.8f, 8), V(8, 0.8f, 8), V(0, 0.8f, 0)};
  l.obstacles = {V(-12, 0.8f, -12)};
  l.turrets = {V(2, 0.8f, 2), V(4, 0.8f, 2), V(6, 0.8f, 2)};
  // Facings go to quarter turns: 37 becomes 0, -100 becomes -90, and 225, midway between 180 and
  // 270, becomes 180.
  l.angles = {37, -100, 225};
  w.grid->InstantiateObjects();
  // Facings as built (a turret sweeps from there once it runs).
  tv::GameObject* folder = w.engine.find("editedObject_folder");
  std::vector<tv::GameObject*> built;
  // Leaves out the folder that holds the drones. One obstacle and three turrets remain, with the
  // obstacle at index 0 and the turrets from 1 in the order of their list.
  for (tv::Transform* c : folder->transform().children())
    if (c->gameObject()->name.find("Enemies_folder") == std::string::npos) built.push_back(c->gameObject());
  ASSERT_EQ(built.size(), 4u);
  const float facing[] = {0, 270, 180};  // -90 reads back as 270
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(built[1 + i]->transform().localEulerAngles().y, facing[i], 1e-3) << i;
  w.frames(2);
  tv::GameObject* enemies = w.engine.find("editedObject_folder/editable_Enemies_folder");
  ASSERT_EQ(enemies->transform().childCount(), 2);  // five points: two drones, the fifth ignored
  const V ends[2][2] = {{V(-8, 0, -8), V(8, 0, -8)}, {V(-8, 0, 8), V(8, 0, 8)}};
  for (int k = 0; k < 2; ++k) {
    tv::GameObject* holder = enemies->transform().child(k)->gameObject();
    auto* drone = holder->getComponentInChildren<drone_enemy>();
    ASSERT_TRUE(drone && drone->moveTarget.size() == 2u);
    for (int i = 0; i < 2; ++i) {
      const V p = drone->moveTarget[i]->transform().position();
      EXPECT_EQ(p.x, ends[k][i].x);
      EXPECT_EQ(p.z, ends[k][i].z);
      // The holder's children 1 and 2 are the two ends, and the drone must point at those very
      // objects, not at others in the same place.
      EXPECT_EQ(drone->moveTarget[i].get(), holder->transform().child(i + 1)->gameObject());
    }
  }
  const V corner = built[0]->transform().localPosition(), scale = built[0]->transform().localScale();
  // A corner obstacle lies on two borders, so it moves 0.35 inwards on both axes, from -12 to
  // -11.65, and is thinned on both.
  EXPECT_FLOAT_EQ(corner.x, -11.65f);
  EXPECT_FLOAT_EQ(corner.z, -11.65f);
  EXPECT_FLOAT_EQ(scale.x, 1.6f);
  EXPECT_FLOAT_EQ(scale.z, 1.6f);
  // Tearing down leaves the folders and the lists.
  w.grid->DeleteObjects();
  w.frames(1);
  // Only the enemies folder stays, itself empty; with the lists intact the same level can be built
  // again.
  EXPECT_EQ(folder->transform().childCount(), 1);
  EXPECT_EQ(enemies->transform().childCount(), 0);
  EXPECT_EQ(l.drones.size(), 5u);
}

TEST(EditorPlay, EveryBuiltRobotPatrolsBothOfItsSpawnPoints) {
  // Each robot's holder carries its two spawn points after it; the robot wakes looking for them.
  struct Case {
    const char* what;
    // Each build fills a fresh world of its own, so the two ways of making robots go through the
    // same checks below.
    std::function<void(tv::test::LevelWorld&)> build;
  };
  const Case cases[] = {
      {"editor play",
       [](tv::test::LevelWorld& w) {
         ASSERT_TRUE(w.open("Editor"));
         w.frames(2);
         Edit_boxes* grid = w.engine.findObjectOfType<Edit_boxes>();
         ASSERT_TRUE(grid);
         grid->level.robots = {V(-12, 0.8f, -12), V(12, 0.8f, 12), V(0, 0.8f, 4)};
         grid->InstantiateObjects();
       }},
      {"endless level",
       [](tv::test::LevelWorld& w) {
         ASSERT_TRUE(w.open("Infinite"));
         w.frames(2);
         // Generating takes a number of frames that is not fixed; the cap of 200 ends the loop
         // even if it never finishes, and the checks below then judge what is there.
         for (int i = 0; i < 200 && w.engine.findObjectOfType<Teleporter>()->Generating(); ++i) w.frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::test::LevelWorld w;
    c.build(w);
    w.frames(2);
    const auto robots = w.engine.componentsWithTag<enemySc>("Enemy");
    // The loop below would pass with no robots at all, so at least one is required first.
    ASSERT_FALSE(robots.empty());
    for (enemySc* r : robots) {
      tv::Transform* holder = r->transform()->parent();
      ASSERT_TRUE(holder && holder->childCount() >= 3);
      // Child 0 is passed over; the spawn points are children 1 and 2. The robot may list other
      // targets too, in any order, as long as both of these are among them.
      for (int i : {1, 2}) {
        tv::GameObject* spawn = holder->child(i)->gameObject();
        const bool listed = std::any_of(r->moveTarget.begin(), r->moveTarget.end(),
                                        [&](const tv::Ref<tv::GameObject>& t) { return t.get() == spawn; });
        EXPECT_TRUE(listed) << r->gameObject()->name << " spawn " << i;
      }
    }
    EXPECT_FALSE(w.engine.log().contains("has no patrol points"));
  }
}

TEST(EditorPlay, ALevelTextGoesToTheLogWholeUpTo16KBAndIsSummedUpAbove) {
  LevelLayout full;
  // An obstacle in every cell gives a full grid, a text that has to reach the log whole.
  for (int i = 0; i < LevelLayout::kCellCount; ++i) full.obstacles.push_back(LevelLayout::CellPosition(i));
  const std::string fullText = LevelText::Write(full);
  // A megabyte of one line over and over: all but the grid's worth is dropped as over the cap.
  std::string huge;
  while (huge.size() < (1u << 20)) huge += "(2.0, 0.8, 2.0)\n";
  // Each line above is 16 bytes, so 65,536 of them make exactly 1 << 20; these five separators
  // bring the text to 1,048,586 bytes.
  huge += "!\n!\n!\n!\n!\n";
  for (const std::string& text : {fullText, huge}) {
    EditorWorld w("level0", text);
    ASSERT_TRUE(w.grid);
    w.grid->SaveLists();
    const auto& lines = w.engine.log().lines();
    size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    // The text's own size picks the branch: up to the limit it must appear unchanged as a log
    // line, above it no line may exceed the limit and a summary gives the byte count.
    if (text.size() <= LevelText::kLogLimit) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), fullText), 2) << "at the opening and at the save";
    } else {
      EXPECT_LE(longest, LevelText::kLogLimit);
      EXPECT_TRUE(w.engine.log().contains("level \"level0\": a text of " + std::to_string(text.size()) + " bytes"));
      EXPECT_TRUE(w.engine.log().contains("entries over the grid's cell count dropped"));
    }
  }
}

TEST(EditorPlay, DamagedTextOpensWithWhatCouldBeRead) {
  // Sections are parted by "!": obstacles first, turrets fifth, facings last. The first obstacle
  // line is skipped and the second kept; two turrets share a single facing, so the second gets 0.
  EditorWorld w("level0", "(1.0,0.8,2.0)\n(2.0, 0.8, 2.0)\n!\n!\n!\n!\n(4.0, 0.8, 4.0)\n(6.0, 0.8, 4.0)\n!\n90\n");
  ASSERT_TRUE(w.grid);
  EXPECT_EQ(w.grid->level.obstacles.size(), 1u);
  EXPECT_EQ(w.grid->level.angles, (std::vector<float>{90, 0}));
  bool logged = false;
  // Both words must stand in the same line, so that the message tells which level lost something.
  for (const std::string& line : w.engine.log().lines())
    logged = logged || (line.find("level0") != std::string::npos && line.find("skipped") != std::string::npos);
  EXPECT_TRUE(logged);
  // The turret lines: one per turret, each from its own cell.
  ASSERT_EQ(w.grid->turretCubes.size(), 2u);
  EXPECT_TRUE(w.grid->turretCubes[0] && w.grid->turretCubes[1]);
}

}  // namespace
