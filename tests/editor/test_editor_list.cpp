// The custom-level list scene and the editor's play build, driven through their components: the
// rows' layout, refused names, deleting a name listed twice, names that cannot hold a level,
// and what the play build makes of drone points, border obstacles and turret facings.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelText.h"
#include "editor/Level_Editor_Indiv_LevelButton.h"
#include "editor/Level_Editor_Selection.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "opposition/drone_enemy.h"
#include "support/LevelWorld.h"

namespace {

using V = tv::Vec3;

struct ListWorld : tv::test::LevelWorld {
  Level_Editor_Selection* list = nullptr;
  explicit ListWorld(const std::string& names = "") {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::levelNames.set(engine.prefs(), names);
    engine.scenes().loadScene("Editor_SelectionArea");
    frames(2);
    list = engine.findObjectOfType<Level_Editor_Selection>();
  }
  std::string stored() { return PrefKeys::levelNames.get(engine.prefs()); }
};

TEST(EditorList, RowsAreLaidOutFromTheTopAroundTheMiddle) {
  ListWorld w("a:b:c:");
  ASSERT_TRUE(w.list);
  ASSERT_EQ(w.list->indiv_level_buttons.size(), 3u);
  const float ys[] = {175, 0, -175};
  for (size_t i = 0; i < 3; ++i) {
    auto* rt = w.list->indiv_level_buttons[i]->getComponent<tv::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition().y, ys[i]);
    EXPECT_EQ(w.list->indiv_level_buttons[i]->getComponent<Level_Editor_Indiv_LevelButton>()->levelName_textComp->text,
              std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(w.list->scrollArea->size().y, 525);
  EXPECT_EQ(w.list->newLevel_inputField->text(), "level3");
}

TEST(EditorList, RefusedNamesStoreNothing) {
  ListWorld w("level0:");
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
  EXPECT_EQ(w.stored(), "a:c:");
}

TEST(EditorList, DeletingANameListedTwiceDropsBothAndEmptiesTheText) {
  ListWorld w("a:b:a:");
  PrefKeys::customLevel("a").set(w.engine.prefs(), "(2.0, 0.8, 2.0)\n!\n!\n!\n!\n!\n");
  PrefKeys::customLevel("b").set(w.engine.prefs(), "kept");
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
  w.list->indiv_level_buttons[0]->getComponent<Level_Editor_Indiv_LevelButton>()->DeleteLevel();
  EXPECT_EQ(w.stored(), "");
  EXPECT_EQ(PrefKeys::language.get(w.engine.prefs()), "EN");
}

struct EditorWorld : tv::test::LevelWorld {
  Edit_boxes* grid = nullptr;
  explicit EditorWorld(const std::string& name, const std::string& text = "") {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    PrefKeys::currentEditorLevel.set(engine.prefs(), name);
    if (!text.empty()) engine.prefs().setString(name, text);
    engine.scenes().loadScene("Editor");
    frames(2);
    grid = engine.findObjectOfType<Edit_boxes>();
  }
};

TEST(EditorPlay, NamesThatCannotHoldALevelOpenEmptyAndAreNeverSaved) {
  for (const char* name : {"", "language", "top5_3"}) {
    EditorWorld w(name, std::string(name).empty() ? "" : "(2.0, 0.8, 2.0)\n!\n!\n!\n!\n!\n");
    ASSERT_TRUE(w.grid) << name;
    EXPECT_TRUE(w.grid->level.Empty()) << name;
    w.grid->level.Place(LevelLayout::Kind::Robot, V(0, 0.8f, 0));
    const std::string before = w.engine.prefs().getString(name, "?");
    w.grid->SaveLists();
    EXPECT_EQ(w.engine.prefs().getString(name, "?"), before) << name;
  }
}

TEST(EditorPlay, TheBuildPairsDronesThinsBordersAndSnapsTurrets) {
  EditorWorld w("level0");
  ASSERT_TRUE(w.grid);
  LevelLayout& l = w.grid->level;
  l.drones = {V(-8, 0.8f, -8), V(8, 0.8f, -8), V(-8, 0.8f, 8), V(8, 0.8f, 8), V(0, 0.8f, 0)};
  l.obstacles = {V(-12, 0.8f, -12)};
  l.turrets = {V(2, 0.8f, 2), V(4, 0.8f, 2), V(6, 0.8f, 2)};
  l.angles = {37, -100, 225};
  w.grid->InstantiateObjects();
  // Facings as built (a turret sweeps from there once it runs).
  tv::GameObject* folder = w.engine.find("editedObject_folder");
  std::vector<tv::GameObject*> built;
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
      EXPECT_EQ(drone->moveTarget[i].get(), holder->transform().child(i + 1)->gameObject());
    }
  }
  const V corner = built[0]->transform().localPosition(), scale = built[0]->transform().localScale();
  EXPECT_FLOAT_EQ(corner.x, -11.65f);
  EXPECT_FLOAT_EQ(corner.z, -11.65f);
  EXPECT_FLOAT_EQ(scale.x, 1.6f);
  EXPECT_FLOAT_EQ(scale.z, 1.6f);
  // Tearing down leaves the folders and the lists.
  w.grid->DeleteObjects();
  w.frames(1);
  EXPECT_EQ(folder->transform().childCount(), 1);
  EXPECT_EQ(enemies->transform().childCount(), 0);
  EXPECT_EQ(l.drones.size(), 5u);
}

TEST(EditorPlay, DamagedTextOpensWithWhatCouldBeRead) {
  EditorWorld w("level0", "(1.0,0.8,2.0)\n(2.0, 0.8, 2.0)\n!\n!\n!\n!\n(4.0, 0.8, 4.0)\n(6.0, 0.8, 4.0)\n!\n90\n");
  ASSERT_TRUE(w.grid);
  EXPECT_EQ(w.grid->level.obstacles.size(), 1u);
  EXPECT_EQ(w.grid->level.angles, (std::vector<float>{90, 0}));
  bool logged = false;
  for (const std::string& line : w.engine.log().lines())
    logged = logged || (line.find("level0") != std::string::npos && line.find("skipped") != std::string::npos);
  EXPECT_TRUE(logged);
  // The turret lines: one per turret, each from its own cell.
  ASSERT_EQ(w.grid->turretCubes.size(), 2u);
  EXPECT_TRUE(w.grid->turretCubes[0] && w.grid->turretCubes[1]);
}

}  // namespace
