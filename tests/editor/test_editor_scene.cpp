// The level editor as a player uses it: the list scene makes "level0" and opens it, the grid is
// painted with the pointer (obstacles, a terminal, robots, a drone pair, a turret dragged toward
// +x), play builds the level (robots patrol, the exit opens once the terminal is hacked),
// editing again finds the layout unchanged, and the back button saves what reopening shows. At
// the starting zoom every cell can be painted, and the chosen DRAW or ERASE label reads on its face.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/LevelEnd_continuous.h"
#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/Edit_canvas_script.h"
#include "editor/LevelText.h"
#include "editor/Level_Editor_Selection.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/enemySc.h"
#include "support/LevelWorld.h"
#include "support/ShotWorld.h"

namespace {

using V = tv::Vec3;

// The editor camera looks down with +x up the screen and +z to the left, 20 pixels a unit at
// its starting size, centred on the grid.
tv::Vec2 cellPx(float x, float z) { return {640 - 20 * z, 360 + 20 * x}; }

struct Driver {
  tv::Engine& e;
  std::function<void(const std::string&)> shot = [](const std::string&) {};

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
  }
  tv::InputScript& script() { return e.service<tv::Input>()->script(); }
  uint64_t next() const { return e.time().frameCount() + 1; }
  void click(const std::string& path) {
    tv::GameObject* go = e.find(path);
    ASSERT_TRUE(go) << path;
    const tv::Vec2 at = go->getComponent<tv::RectTransform>()->screenRect().center();
    const uint64_t f = next();
    script().mouseMove(f, at.x, at.y);
    script().mouseButton(f + 1, 0, true);
    script().mouseButton(f + 2, 0, false);
    frames(4);
  }
  // Press on the first point, move through the rest a frame each, release.
  void drag(const std::vector<tv::Vec2>& points) {
    uint64_t f = next();
    script().mouseMove(f, points[0].x, points[0].y);
    script().mouseButton(++f, 0, true);
    for (size_t i = 1; i < points.size(); ++i) script().mouseMove(++f, points[i].x, points[i].y);
    script().mouseButton(++f, 0, false);
    frames(static_cast<int>(points.size()) + 4);
  }
  void tap(float x, float z) { drag({cellPx(x, z)}); }
  Edit_boxes* grid() { return e.findObjectOfType<Edit_boxes>(); }
  int builtChildren(const std::string& path) {
    tv::GameObject* go = e.find(path);
    return go ? go->transform().childCount() : -1;
  }
};

LevelLayout expectedLayout() {
  LevelLayout l;
  l.obstacles = {V(-4, 0.8f, -6), V(-4, 0.8f, -4), V(-4, 0.8f, -2)};
  l.terminals = {V(8, 0.8f, 0)};
  l.robots = {V(-6, 0.8f, 6), V(6, 0.8f, 6)};
  l.drones = {V(-8, 0.8f, -8), V(8, 0.8f, -8)};
  l.turrets = {V(2, 0.8f, 10)};
  l.angles = {90};
  return l;
}

// The whole round; checks what a player would see at each step.
void editorRound(Driver& d) {
  tv::Engine& e = d.e;
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene(4);
  d.frames(3);
  auto* list = e.findObjectOfType<Level_Editor_Selection>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->newLevel_inputField->text(), "level0");
  d.click("ListCanvas/Panel/NewLevel");
  EXPECT_EQ(PrefKeys::levelNames.get(e.prefs()), "level0:");
  EXPECT_EQ(list->newLevel_inputField->text(), "level1");
  ASSERT_EQ(list->indiv_level_buttons.size(), 1u);
  d.shot("editor_list");
  tv::GameObject* entry = list->indiv_level_buttons[0].get();
  d.click("ListCanvas/Panel/Scroll/Viewport/Content/" + entry->name + "/Enter");
  d.frames(3);
  ASSERT_EQ(e.scenes().activeScene()->name, "Editor");
  EXPECT_EQ(PrefKeys::currentEditorLevel.get(e.prefs()), "level0");

  Edit_boxes* g = d.grid();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->cubes_list.size(), 169u);
  EXPECT_TRUE(g->level.Empty());
  for (const auto& l : g->labels_list) EXPECT_EQ(l->getComponent<tv::Text>()->text, "-");
  for (const auto& line : g->cube_LineRenderers) EXPECT_FALSE(line->enabled());
  d.frames(8);  // past the six frames that never edit
  // Obstacles paint every cell the held pointer passes; a robot drag places one robot only.
  d.drag({cellPx(-4, -6), cellPx(-4, -5), cellPx(-4, -4), cellPx(-4, -3), cellPx(-4, -2)});
  EXPECT_EQ(g->level.obstacles.size(), 3u);
  d.click("EditorCanvas/EditPanel/Terminal");
  d.tap(8, 0);
  d.click("EditorCanvas/EditPanel/Robot");
  d.drag({cellPx(-6, 6), cellPx(-6, 8), cellPx(-6, 10)});
  d.tap(6, 6);
  d.tap(-4, -4);  // occupied: nothing changes
  d.click("EditorCanvas/EditPanel/Drone");
  d.tap(-8, -8);
  d.tap(8, -8);
  d.click("EditorCanvas/EditPanel/Turret");
  d.drag({cellPx(2, 10), cellPx(3, 10), cellPx(5, 10)});  // toward +x, up the screen
  EXPECT_EQ(g->level.terminals.size(), 1u);
  ASSERT_EQ(g->level.angles.size(), 1u);
  EXPECT_NEAR(g->level.angles[0], 90, 0.5);
  LevelLayout expected = expectedLayout();
  expected.angles = g->level.angles;
  EXPECT_TRUE(g->level == expected) << LevelText::Write(g->level);
  d.shot("editor_grid");

  // Play.
  d.click("EditorCanvas/PlayToggle");
  d.frames(30);
  auto* canvas = e.findObjectOfType<Edit_canvas_script>();
  EXPECT_FALSE(canvas->Editing());
  EXPECT_TRUE(e.findWithTag("Player"));
  EXPECT_EQ(d.builtChildren("editedObject_folder"), 1 + 3 + 1 + 1);  // enemies folder, obstacles, terminal, turret
  EXPECT_EQ(d.builtChildren("editedObject_folder/editable_Enemies_folder"), 2 + 1);
  LevelEnd_continuous* exit = nullptr;
  for (auto* end : e.findObjectsOfType<LevelEnd_continuous>()) exit = end;
  ASSERT_TRUE(exit);
  EXPECT_FALSE(exit->unlocked);
  std::vector<V> robotsAt;
  for (auto* r : e.componentsWithTag<enemySc>("Enemy")) robotsAt.push_back(r->transform()->position());
  ASSERT_EQ(robotsAt.size(), 2u);
  d.frames(240);
  d.shot("editor_play");
  float moved = 0;
  auto robots = e.componentsWithTag<enemySc>("Enemy");
  for (size_t i = 0; i < robots.size() && i < robotsAt.size(); ++i)
    moved = std::max(moved, glm::length(robots[i]->transform()->position() - robotsAt[i]));
  EXPECT_GT(moved, 1.0f) << "the robots patrol";
  for (auto* t : e.findObjectsOfType<SecurityTerminal>()) t->unlocked = true;  // the hack done
  d.frames(10);
  EXPECT_TRUE(exit->unlocked);
  d.shot("editor_play_exit_open");

  // Editing again: the layout is as it was; playing again builds the same level.
  d.click("EditorCanvas/PlayToggle");
  d.frames(3);
  EXPECT_TRUE(canvas->Editing());
  EXPECT_EQ(d.builtChildren("editedObject_folder"), 1);
  EXPECT_EQ(d.builtChildren("editedObject_folder/editable_Enemies_folder"), 0);
  EXPECT_TRUE(g->level == expected);
  d.click("EditorCanvas/PlayToggle");
  d.frames(3);
  EXPECT_EQ(d.builtChildren("editedObject_folder"), 6);
  EXPECT_EQ(d.builtChildren("editedObject_folder/editable_Enemies_folder"), 3);

  // Back while playing still saves; reopening shows the same level.
  d.click("EditorCanvas/Back");
  d.frames(3);
  EXPECT_EQ(e.scenes().activeScene()->name, "Editor_SelectionArea");
  EXPECT_EQ(PrefKeys::customLevel("level0").get(e.prefs()), LevelText::Write(expected));
  list = e.findObjectOfType<Level_Editor_Selection>();
  ASSERT_TRUE(list && list->indiv_level_buttons.size() == 1u);
  d.click("ListCanvas/Panel/Scroll/Viewport/Content/" + list->indiv_level_buttons[0]->name + "/Enter");
  d.frames(3);
  g = d.grid();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->level == expected);
  auto label = [&](float x, float z) {
    return g->labels_list[static_cast<size_t>(LevelLayout::CellIndex(V(x, 0.8f, z)))]->getComponent<tv::Text>()->text;
  };
  EXPECT_EQ(label(-4, -4), "O");
  EXPECT_EQ(label(8, 0), "T");
  EXPECT_EQ(label(6, 6), "R");
  EXPECT_EQ(label(8, -8), "D");
  EXPECT_EQ(label(2, 10), "t");
  EXPECT_EQ(label(0, 0), "-");
  d.shot("editor_reopened");

  // Erasing one end of the drone pair takes both ends and their line.
  d.frames(8);
  d.click("EditorCanvas/EditPanel/Erase");
  EXPECT_FALSE(g->draw);
  d.tap(-8, -8);
  EXPECT_TRUE(g->level.drones.empty());
  EXPECT_EQ(label(-8, -8), "-");
  EXPECT_EQ(label(8, -8), "-");
  int lines = 0;
  for (const auto& line : g->cube_LineRenderers) lines += line && line->enabled();
  EXPECT_EQ(lines, 1);  // the turret's facing alone
  EXPECT_EQ(g->level.robots.size(), 2u);
}

// The editor opened on an empty level, past the six frames that never edit.
void openEmptyEditor(Driver& d) {
  ASSERT_TRUE(d.e.scenes().loadBuildList());
  PrefKeys::currentEditorLevel.set(d.e.prefs(), "level0");
  d.e.scenes().loadScene(5);
  d.frames(9);
}

// One held drag along the row of cells at x, from z = 12 to z = -12.
void paintRow(Driver& d, float x) {
  std::vector<tv::Vec2> row;
  for (float z = 12; z >= -12; z -= 2) row.push_back(cellPx(x, z));
  d.drag(row);
}

TEST(EditorScene, EveryCellPaintsAtTheStartingZoomAndTheToggleStaysBesideTheGrid) {
  tv::test::LevelWorld w;
  Driver d{w.e()};
  openEmptyEditor(d);
  Edit_boxes* g = d.grid();
  ASSERT_TRUE(g);
  auto* canvas = w.e().findObjectOfType<Edit_canvas_script>();
  for (float x = -12; x <= 12; x += 2) {
    paintRow(d, x);
    ASSERT_TRUE(canvas->Editing()) << "row " << x;
  }
  EXPECT_EQ(g->level.obstacles.size(), 169u);
  // A tap on each bottom cell paints it rather than switching to play.
  d.click("EditorCanvas/EditPanel/Erase");
  for (float z = -12; z <= 12; z += 2) d.tap(-12, z);
  EXPECT_TRUE(canvas->Editing());
  EXPECT_EQ(g->level.obstacles.size(), 169u - 13u);
  // Back from play, the toggle is again where it covers no cell.
  d.click("EditorCanvas/PlayToggle");
  EXPECT_FALSE(canvas->Editing());
  d.click("EditorCanvas/PlayToggle");
  EXPECT_TRUE(canvas->Editing());
  tv::UiService* ui = w.e().service<tv::UiService>();
  for (int i = 0; i < LevelLayout::kCellCount; ++i) {
    const V p = LevelLayout::CellPosition(i);
    EXPECT_FALSE(ui->isPointerOverUi(cellPx(p.x, p.z))) << p.x << ", " << p.z;
  }
}

// Contrast (1 to 21) between a button's face and its label in a picture: the face is the
// colour most of the button shows, the label the pixel farthest from it in luminance.
double labelContrast(const tv::Texture& shot, const tv::Rect& r) {
  auto lum = [](const tv::Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  std::map<int, int> counts;
  std::vector<double> lums;
  for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.y + r.height) - 3; ++y)
    for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.x + r.width) - 3; ++x) {
      const tv::Color c = shot.getPixel(x, y);
      ++counts[static_cast<int>(std::lround(c.r * 255)) << 16 | static_cast<int>(std::lround(c.g * 255)) << 8 |
               static_cast<int>(std::lround(c.b * 255))];
      lums.push_back(lum(c));
    }
  int face = 0, most = 0;
  for (const auto& [rgb, n] : counts)
    if (n > most) most = n, face = rgb;
  const double f = lum(tv::Color((face >> 16) / 255.0f, (face >> 8 & 255) / 255.0f, (face & 255) / 255.0f));
  double label = f;
  for (double l : lums)
    if (std::abs(l - f) > std::abs(label - f)) label = l;
  return (std::max(f, label) + 0.05) / (std::min(f, label) + 0.05);
}

TEST(EditorScene, TheDrawAndEraseLabelsReadOnTheirFacesWithTheBottomRowPainted) {
  tv::test::ShotWorld s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::Texture shot;
  Driver d{s.engine};
  openEmptyEditor(d);
  paintRow(d, -12);
  EXPECT_EQ(d.grid()->level.obstacles.size(), 13u);
  for (const char* chosen : {"Draw", "Erase"}) {
    SCOPED_TRACE(chosen);
    d.click(std::string("EditorCanvas/EditPanel/") + chosen);
    d.frames(2);
    s.save(std::string("editor_bottom_row_") + chosen, shot);
    for (const char* button : {"Draw", "Erase"}) {
      tv::GameObject* go = s.engine.find(std::string("EditorCanvas/EditPanel/") + button);
      ASSERT_TRUE(go);
      EXPECT_GE(labelContrast(shot, go->getComponent<tv::RectTransform>()->screenRect()), 4.5) << button;
    }
  }
}

TEST(EditorScene, BuildPlayEditAgainSaveAndReopen) {
  tv::test::LevelWorld w;
  Driver d{w.e()};
  editorRound(d);
}

TEST(EditorScene, Screenshots) {
  tv::test::ShotWorld s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::Texture shot;
  Driver d{s.engine, [&](const std::string& name) { s.save(name, shot); }};
  editorRound(d);
}

}  // namespace
