/*
 * Turns pointer input into edits of one level layout, and turns that layout into cell colours,
 * letters, lines and, on request, playable objects. Creation reads the stored text before the grid
 * is cloned, since the first repaint draws from it. Each frame then runs from gesture to raycast
 * to cell, and the cell's number gives the position that is placed or erased. Cells are found by
 * that number, labels by comparing positions. Code that replaces the layout as a whole must call
 * UpdateLabels afterwards, which rebuilds the parallel cell lists and repaints.
 */
#include "editor/Edit_boxes.h"

#include <cmath>

#include "core/LevelEnd_continuous.h"
#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "editor/Edit_canvas_script.h"
#include "editor/LevelGenerator.h"
#include "editor/LevelNames.h"
#include "editor/LevelText.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

TOVIKA_COMPONENT(Edit_boxes) {
  r.field("BlockSize", &Edit_boxes::BlockSize);
  r.field("cube_original", &Edit_boxes::cube_original);
  r.field("label_original", &Edit_boxes::label_original);
  r.field("cam", &Edit_boxes::cam);
  r.field("selectedColour", &Edit_boxes::selectedColour);
  r.field("normalColour", &Edit_boxes::normalColour);
  r.field("edit_canvas_script", &Edit_boxes::edit_canvas_script);
  r.field("obstacle_original", &Edit_boxes::obstacle_original);
  r.field("terminal_original", &Edit_boxes::terminal_original);
  r.field("robot_original", &Edit_boxes::robot_original);
  r.field("drone_original", &Edit_boxes::drone_original);
  r.field("turret_original", &Edit_boxes::turret_original);
  r.field("playMode_Objects", &Edit_boxes::playMode_Objects);
  r.field("editedObject_folder", &Edit_boxes::editedObject_folder);
  r.field("editable_enemies_folder", &Edit_boxes::editable_enemies_folder);
  r.field("draw", &Edit_boxes::draw);
  r.field("separator", &Edit_boxes::separator);
  r.method("SaveLists", &Edit_boxes::SaveLists);
  r.method("InstantiateObjects", &Edit_boxes::InstantiateObjects);
  r.method("DeleteObjects", &Edit_boxes::DeleteObjects);
  r.method("Randomize", &Edit_boxes::Randomize);
}

namespace {
using Kind = LevelLayout::Kind;

// Gives null for a missing object or one with too few children, so a template without spawn points
// is still built, just without placing them.
tv::GameObject* childAt(tv::GameObject* go, int i) {
  if (!go || go->transform().childCount() <= i) return nullptr;
  return go->transform().child(i)->gameObject();
}

// Labels are matched to positions loosely, cells exactly.
bool near(const tv::Vec3& a, const tv::Vec3& b) {
  const tv::Vec3 d = a - b;
  // This is the squared distance, so the limit of 1e-10 accepts points less than 0.00001 apart.
  return glm::dot(d, d) < 1e-10f;
}
}  // namespace

// Scales up, rounds and scales back: 3.14159 with 1 decimal becomes 31.4159, then 31, then 3.1. In
// the default rounding mode a tie goes to the even neighbour, so 0.25 gives 0.2 and not 0.3.
float Edit_boxes::RoundFloat(float value, int decimals) {
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  return std::nearbyint(value * scale) / scale;
}

// x goes in as atan2's first argument, which puts 0 degrees along +z: a drag toward +x gives 90,
// one toward -x gives -90. A drag of no length gives 0. The result is not snapped; that happens
// where the angle is drawn or built.
float Edit_boxes::DragAngle(const tv::Vec3& from, const tv::Vec3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}

std::string Edit_boxes::Mode() const { return edit_canvas_script ? edit_canvas_script->editObject : "Obstacle"; }

// ---------------------------------------------------------------------------------------------
// Creation

void Edit_boxes::awake() {
  tv::Engine& e = engine();
  levelName = PrefKeys::currentEditorLevel.get(e.prefs());
  // SaveLists makes the same test, so a name refused here is not written later either.
  if (!LevelNames::Usable(levelName)) {
    e.log().warn("Edit_boxes: level name \"" + levelName + "\" cannot hold a level; an empty level opens, never saved");
  } else {
    const std::string text = PrefKeys::customLevel(levelName).get(e.prefs());
    // A text too long to log whole is summed up, with what the reader dropped.
    if (text.size() <= LevelText::kLogLimit) e.log().info(text);
    ParseSavedList(text);
    // The summary needs read_, which the parse above has just filled.
    if (text.size() > LevelText::kLogLimit) e.log().info(LevelText::LogForm(levelName, text, read_));
  }
  e.log().info(std::to_string(level.angles.size()));
  buildGrid();
}

void Edit_boxes::buildGrid() {
  // A second run would append another set of cells and labels, and the entries past the first set
  // would match no cell number.
  if (built_) return;
  built_ = true;
  tv::Engine& e = engine();
  // Twelve steps span the grid and the + 1 counts both ends: a BlockSize of 24 gives a boxSize of
  // 2 and 13 cells in a row. Positions below come from LevelLayout, so changing BlockSize alters
  // the size of a cell here but not the spacing.
  boxSize = static_cast<float>(BlockSize) / 12.0f;
  BlocksPerRow = static_cast<int>(static_cast<float>(BlockSize) / boxSize) + 1;
  // Scaled ahead of the loop because the cells are cloned from this template.
  if (cube_original) cube_original->transform().setLocalScale(tv::Vec3(0.8f * boxSize, 2, 0.8f * boxSize));
  for (int i = 0; i < LevelLayout::kCellCount; ++i) {
    const tv::Vec3 p = LevelLayout::CellPosition(i);
    if (cube_original) {
      tv::GameObject* cell = e.clone(cube_original.get(), transform());
      cell->name = "Cell_" + std::to_string(i);
      // Just the transform gets the rounded position. Edits go back from the cell's number to
      // CellPosition, so the rounding does not reach the layout.
      cell->transform().setLocalPosition(tv::Vec3(RoundFloat(p.x, 1), p.y, RoundFloat(p.z, 1)));
      cell->setActive(true);
      tv::LineRenderer* line = cell->getComponent<tv::LineRenderer>();
      if (line) line->setEnabled(false);
      // A cell without a line still adds a null entry; hideAllLines skips it.
      cube_LineRenderers.emplace_back(line);
      cubes_list.emplace_back(cell);
    }
    if (label_original) {
      tv::GameObject* label = e.clone(label_original.get(), label_original->transform().parent());
      // The label keeps the unrounded position, because setLabelsAt and UpdateLabels find it by
      // comparing this value with positions from the layout.
      if (auto* rt = label->getComponent<tv::RectTransform>()) rt->setAnchoredPosition3D(p);
      label->setActive(true);
      labels_list.emplace_back(label);
    }
  }
  // Built obstacles start from this scale; BorderObstacle later replaces x or z for those on the
  // border.
  if (obstacle_original) obstacle_original->transform().setLocalScale(tv::Vec3(boxSize, 1.5f, boxSize));
  lr = getComponent<tv::LineRenderer>();
  if (lr) lr->setEnabled(false);
  const tv::Application* app = e.service<tv::Application>();
  // Without an Application service the platform counts as desktop.
  PC_platform = !app || !app->isMobile();
  UpdateLabels();
}

// ---------------------------------------------------------------------------------------------
// Input

Edit_boxes::EditCalls Edit_boxes::CallsFor(Kind mode, bool drawing, bool pressed, bool held) {
  // Translates one frame's buttons into a number of calls. Drawing with the button held gives 1
  // per frame in Obstacle mode, while the other kinds need the press itself. With drawing off, a
  // frame that is both pressed and held gives 2 in each mode: one from the mode's own rule and one
  // from erasing.
  EditCalls c;
  if (mode == Kind::Turret) {
    if (pressed) {
      c.turretDrag = true;
      ++c.highlights;
    }
  } else if (mode == Kind::Obstacle) {
    if (held) ++c.highlights;
  } else if (pressed) {
    ++c.highlights;
  }
  // Erasing paints in every mode.
  if (!drawing && held) ++c.highlights;
  return c;
}

// Writes nothing when input or camera is missing, so the caller's vector keeps its previous value.
void Edit_boxes::pointerWorld(tv::Vec3& out) const {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in || !cam) return;
  const tv::Vec2 m = in->mousePosition();
  out = cam->screenToWorldPoint(tv::Vec3(m.x, m.y, 10));
}

void Edit_boxes::update() {
  // Without an editor panel (endless mode) the grid only shows what the generator made.
  if (!edit_canvas_script) return;
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  if (!in || !cam) return;
  const tv::Application* app = e.service<tv::Application>();
  // At least 1, so the divisions below stay defined when the screen reports a size of 0. A touch
  // at pixel 960 on a width of 1920 becomes 0.5.
  const float w = app ? static_cast<float>(std::max(1, app->screenWidth())) : 1.0f;
  const float h = app ? static_cast<float>(std::max(1, app->screenHeight())) : 1.0f;
  auto fraction = [&](tv::Vec2 px) { return tv::Vec2(px.x / w, px.y / h); };

  EditGestures::Frame f;
  f.touches = in->touchCount();
  if (f.touches >= 2) {
    f.touch0 = fraction(in->touch(0).position);
    f.touch1 = fraction(in->touch(1).position);
  }
  f.desktop = PC_platform;
  // A single finger is the pointer itself; with no touch, or with two and more, the mouse position
  // is used.
  f.pointer = f.touches == 1 ? fraction(in->touch(0).position) : fraction(in->mousePosition());
  f.wheel = in->mouseScrollDelta().y;
  f.panHeld = in->getMouseButton(2);
  // Must run once per frame and no more, because the gesture rules count frames before they let a
  // zoom, pan or edit through.
  const EditGestures::Result r = gestures.Step(f);
  cam->orthographicSize += r.orthoDelta;
  if (r.cameraMove != tv::Vec3(0)) cam->transform()->translate(r.cameraMove, true);
  // The edit comes before the release is looked at, so a turret that is pressed and released
  // within one frame still gets its facing in that frame.
  if (r.edit) SelectAndHightLightBlock();

  // The turret's facing follows the drag and is taken on release.
  if (draw) {
    if (in->getMouseButton(0)) {
      // Just the end point follows the pointer; the start was fixed at the press by
      // SelectAndHightLightBlock, which also gave the line its two points.
      pointerWorld(turret_EndVec);
      if (lr) lr->setPosition(1, turret_EndVec);
    }
    if (in->getMouseButtonUp(0)) {
      // SavePositions sets this flag only when a turret was really placed, so releasing after a
      // refused press adds no facing. With two turrets and two facings stored, a third turret
      // becomes turrets[2] at the press and its facing becomes angles[2] here.
      if (turretAdded) {
        level.angles.push_back(DragAngle(turret_StartVec, turret_EndVec));
        Update_TurretCube_Lines();
        turretAdded = false;
      }
      if (lr) lr->setEnabled(false);
    }
  } else if (lr) {
    lr->setEnabled(false);
  }
  // The limit comes last, so it also covers the change added above: a size of 18.4 ends the frame
  // as 18, one of 2.5 as 3.
  cam->orthographicSize = EditGestures::ClampOrtho(cam->orthographicSize);
}

void Edit_boxes::SelectAndHightLightBlock() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  const Kind mode = LevelLayout::KindOf(Mode());
  const EditCalls c = CallsFor(mode, draw, in->getMouseButtonDown(0), in->getMouseButton(0));
  if (c.turretDrag) {
    pointerWorld(turret_StartVec);
    // With both points equal, a click without a drag measures as 0 degrees, along +z.
    turret_EndVec = turret_StartVec;
  }
  for (int i = 0; i < c.highlights; ++i) {
    HightLightBlock();
    // The drag line starts with both ends on the press point, even where the cell refused the
    // turret. update stretches it while the button is held and hides it on release or when
    // erasing.
    if (i == 0 && c.turretDrag && lr) {
      lr->setEnabled(true);
      lr->setPositionCount(2);
      lr->setPosition(0, turret_StartVec);
      lr->setPosition(1, turret_StartVec);
    }
  }
}

void Edit_boxes::HightLightBlock() {
  tv::Engine& e = engine();
  tv::Physics* physics = e.service<tv::Physics>();
  const tv::Input* in = e.service<tv::Input>();
  if (!physics || !in || !cam) return;
  // A tap on the panel's buttons is theirs, not the cell's under them.
  if (tv::UiService* ui = e.service<tv::UiService>(); ui && ui->isPointerOverUi(in->mousePosition())) return;
  tv::RaycastHit hit;
  if (!physics->raycast(cam->screenPointToRay(in->mousePosition()), 1000, tv::Physics::kDefaultRaycastLayers, hit))
    return;
  // A ray that ends on anything but a grid cell changes nothing.
  if (!hit.gameObject || !hit.gameObject->compareTag("EditorBlock")) return;
  if (!draw) {
    setCell(hit.gameObject, false);
    RemovePositions(hit.gameObject);
  } else {
    setCell(hit.gameObject, true);
    SavePositions(hit.gameObject);
  }
}

// ---------------------------------------------------------------------------------------------
// Cells

tv::GameObject* Edit_boxes::cellAt(const tv::Vec3& p) const {
  // Both bounds matter: a position from a text may be no cell, and the list is empty when there
  // was no cell template to clone.
  const int i = LevelLayout::CellIndex(p);
  return i >= 0 && i < static_cast<int>(cubes_list.size()) ? cubes_list[static_cast<size_t>(i)].get() : nullptr;
}

// The look of a cell is just which of two shared materials it carries; the layout, not the
// material, decides whether it is occupied.
void Edit_boxes::setCell(tv::GameObject* cell, bool occupied) {
  if (!cell) return;
  if (auto* mr = cell->getComponent<tv::MeshRenderer>())
    mr->setSharedMaterial(occupied ? selectedColour : normalColour);
}

// Searches the labels by position and writes to each match. A position that is no cell matches
// none, and nothing happens.
void Edit_boxes::setLabelsAt(const tv::Vec3& p, const char* text) {
  for (const auto& l : labels_list) {
    if (!l) continue;
    auto* rt = l->getComponent<tv::RectTransform>();
    auto* t = l->getComponent<tv::Text>();
    if (rt && t && near(rt->anchoredPosition3D, p)) t->text = text;
  }
}

// Drone and turret lines use the same renderer on a cell, so this hides both kinds. A caller that
// wants some to stay must draw them again.
void Edit_boxes::hideAllLines() {
  for (const auto& l : cube_LineRenderers)
    if (l) l->setEnabled(false);
}

// Searches by identity; for an object that is not in the grid it returns false and leaves p as it
// was.
bool Edit_boxes::cellPosition(tv::GameObject* cell, tv::Vec3& p) const {
  // The grid's own float for the cell, never one read back from its transform.
  for (size_t i = 0; i < cubes_list.size(); ++i) {
    if (cubes_list[i].get() != cell) continue;
    p = LevelLayout::CellPosition(static_cast<int>(i));
    return true;
  }
  return false;
}

void Edit_boxes::SavePositions(tv::GameObject* cell) {
  tv::Vec3 p;
  if (!cell || !cellPosition(cell, p)) return;
  const Kind mode = LevelLayout::KindOf(Mode());
  if (!level.Place(mode, p)) {
    // An occupied cell keeps what it holds (and its colour).
    if (level.Occupied(p)) setCell(cell, true);
    return;
  }
  // The layout has taken the position, so its cell joins the parallel list to keep the two in
  // step.
  if (mode == Kind::Drone) {
    droneCubes.emplace_back(cell);
    Update_DroneCube_Lines();
  } else if (mode == Kind::Turret) {
    turretCubes.emplace_back(cell);
    // A facing is still owed: update stores it on release and draws the turret's line then.
    turretAdded = true;
  }
  setLabelsAt(p, LevelLayout::Letter(mode));
}

void Edit_boxes::RemovePositions(tv::GameObject* cell) {
  tv::Vec3 p;
  if (!cell || !cellPosition(cell, p)) return;
  // Lines go dark before the erase, because a cell that carried one may drop out of the lists and
  // would not be reached afterwards. The two updates at the end light the remaining ones again.
  hideAllLines();
  const LevelLayout::Erased out = level.Erase(p);
  if (out.turretIndex >= 0) turretIndexDelete = out.turretIndex;
  // The parallel cell lists follow the lists they shadow.
  droneCubes.clear();
  // Rebuilt from the layout rather than trimmed: removing an entry in the middle shifts the later
  // ones, and a stale list would hang their lines on the wrong cells.
  for (const tv::Vec3& d : level.drones) droneCubes.emplace_back(cellAt(d));
  turretCubes.clear();
  for (const tv::Vec3& t : level.turrets) turretCubes.emplace_back(cellAt(t));
  // An erase can take a partner position with it, and that cell needs the same cleaning. Its
  // colour is reset only if nothing else is left on it.
  std::vector<tv::Vec3> cleared{p};
  if (out.partner) cleared.push_back(*out.partner);
  for (const tv::Vec3& q : cleared) {
    setLabelsAt(q, "-");
    if (!level.Occupied(q)) setCell(cellAt(q), false);
  }
  Update_DroneCube_Lines();
  Update_TurretCube_Lines();
}

void Edit_boxes::Update_DroneCube_Lines() {
  // Drone k patrols between points 2k and 2k + 1; its line hangs on the second point's cell.
  for (size_t k = 1; k < level.drones.size(); k += 2) {
    // With five points, k takes the values 1 and 3, so the fifth, still without a partner, draws
    // nothing. A point that sits on no cell has a null entry, and its pair is skipped.
    tv::GameObject* cell = k < droneCubes.size() ? droneCubes[k].get() : nullptr;
    tv::LineRenderer* line = cell ? cell->getComponent<tv::LineRenderer>() : nullptr;
    if (!line) continue;
    line->setEnabled(true);
    line->setColors(tv::Color(1, 1, 1, 0.7f), tv::Color(1, 1, 1, 0.7f));
    line->setPositionCount(2);
    line->setPosition(0, level.drones[k]);
    line->setPosition(1, level.drones[k - 1]);
  }
}

void Edit_boxes::Update_TurretCube_Lines() {
  for (size_t i = 0; i < level.turrets.size(); ++i) {
    tv::GameObject* cell = i < turretCubes.size() ? turretCubes[i].get() : nullptr;
    tv::LineRenderer* line = cell ? cell->getComponent<tv::LineRenderer>() : nullptr;
    if (!line) continue;
    // A turret still being dragged has no facing yet: it points along +z until released.
    const float a = i < level.angles.size() ? level.angles[i] : 0.0f;
    // Snapped only for display; level.angles keeps the value as it was stored, and
    // InstantiateObjects snaps it again in the same way.
    const float s = LevelLayout::SnapAngle(a) * tv::kDeg2Rad;
    line->setEnabled(true);
    line->setColors(tv::Color(1, 0, 0, 0.3f), tv::Color(1, 0, 0, 0.3f));
    line->setPositionCount(2);
    line->setPosition(0, level.turrets[i]);
    // Sine on x and cosine on z match DragAngle: a snapped angle of 0 ends 10 units along +z, one
    // of 90 ends 10 units along +x.
    line->setPosition(1, level.turrets[i] + 10.0f * tv::Vec3(std::sin(s), 0, std::cos(s)));
  }
}

// Derives the whole view from the layout: colours by cell number, the parallel lists by position,
// letters by comparing each label with all five position lists. The lines come last because they
// hang on the cells collected in droneCubes and turretCubes. Nothing is added to earlier contents,
// so a second run gives the same view.
void Edit_boxes::UpdateLabels() {
  droneCubes.clear();
  turretCubes.clear();
  for (size_t i = 0; i < cubes_list.size(); ++i)
    setCell(cubes_list[i].get(), level.Occupied(LevelLayout::CellPosition(static_cast<int>(i))));
  for (const tv::Vec3& d : level.drones) droneCubes.emplace_back(cellAt(d));
  for (const tv::Vec3& t : level.turrets) turretCubes.emplace_back(cellAt(t));
  for (const auto& l : labels_list) {
    if (!l) continue;
    auto* rt = l->getComponent<tv::RectTransform>();
    auto* t = l->getComponent<tv::Text>();
    if (!rt || !t) continue;
    const tv::Vec3 at = rt->anchoredPosition3D;
    // A label that matches no entry ends with the dash, which also clears a letter left from an
    // earlier layout.
    const char* letter = "-";
    // A later kind wins where a text put two things on one cell.
    for (Kind k : {Kind::Obstacle, Kind::Terminal, Kind::Turret, Kind::Robot, Kind::Drone})
      for (const tv::Vec3& p : level.List(k))
        if (near(p, at)) letter = LevelLayout::Letter(k);
    t->text = letter;
  }
  hideAllLines();
  Update_DroneCube_Lines();
  Update_TurretCube_Lines();
}

// Empties the layout and the view together; the parallel lists must go with the lists they shadow,
// or later additions would land at different indices.
void Edit_boxes::ResetLists() {
  hideAllLines();
  level.Clear();
  droneCubes.clear();
  turretCubes.clear();
  for (const auto& c : cubes_list) setCell(c.get(), false);
  for (const auto& l : labels_list)
    if (auto* t = l ? l->getComponent<tv::Text>() : nullptr) t->text = "-";
}

// ---------------------------------------------------------------------------------------------
// The level text

void Edit_boxes::SaveLists() {
  tv::Engine& e = engine();
  const std::string text = LevelText::Write(level);
  // Logged before the name is tested, so a level that cannot be saved still leaves a trace. read_
  // is the report of the last parse, not of the text written here.
  e.log().info(LevelText::LogForm(levelName, text, read_));
  if (!LevelNames::Usable(levelName)) {
    e.log().warn("Edit_boxes: level \"" + levelName + "\" is not saved: the name cannot hold a level");
    return;
  }
  PrefKeys::customLevel(levelName).set(e.prefs(), text);
}

void Edit_boxes::ParseSavedList(const std::string& text) {
  // The report is kept because the log forms in awake and SaveLists use it too.
  read_ = LevelText::Parse(text, level);
  if (!read_.Clean()) engine().log().warn("Edit_boxes: level \"" + levelName + "\": " + read_.Summary());
}

// ---------------------------------------------------------------------------------------------
// Play

void Edit_boxes::BorderObstacle(const tv::Vec3& cell, tv::Vec3& localPos, tv::Vec3& scale) {
  // The two axes are handled apart, so a corner cell is moved and thinned on both, while one in
  // the middle of a side changes on one axis only. The comparison is exact: a position slightly
  // off the edge counts as an inner cell and keeps its place and scale.
  const float edge = static_cast<float>(LevelLayout::kBlockSize) / 2.0f;
  if (cell.x == -edge || cell.x == edge) {
    localPos.x = cell.x < 0 ? -11.65f : 11.65f;
    scale.x = 1.6f;
  }
  if (cell.z == -edge || cell.z == edge) {
    localPos.z = cell.z < 0 ? -11.65f : 11.65f;
    scale.z = 1.6f;
  }
}

void Edit_boxes::InstantiateObjects() {
  tv::Engine& e = engine();
  tv::Transform* built = editedObject_folder ? &editedObject_folder->transform() : nullptr;
  // Without an enemies folder, robots and drones go under the built folder, where DeleteObjects
  // still finds them.
  tv::Transform* enemies = editable_enemies_folder ? &editable_enemies_folder->transform() : built;
  // Each clone takes the cell's x and z and keeps its template's height.
  auto at = [](tv::GameObject* go, const tv::Vec3& p) {
    const tv::Vec3 lp = go->transform().localPosition();
    go->transform().setLocalPosition(tv::Vec3(p.x, lp.y, p.z));
  };
  // The level wakes as a loaded one does, once all of it is on: a robot's search for its patrol
  // points then finds its holder's spawn points, which are switched on after the robot.
  e.beginAwakeBatch();
  if (obstacle_original) {
    for (const tv::Vec3& p : level.obstacles) {
      tv::GameObject* o = e.clone(obstacle_original.get(), built);
      // Position and scale start from the clone's own values, so an inner obstacle keeps the
      // template's scale and BorderObstacle overrides just the border axes.
      tv::Vec3 lp(p.x, o->transform().localPosition().y, p.z), scale = o->transform().localScale();
      BorderObstacle(p, lp, scale);
      o->transform().setLocalPosition(lp);
      o->transform().setLocalScale(scale);
      o->setActive(true);
    }
  }
  if (robot_original) {
    for (const tv::Vec3& p : level.robots) {
      tv::GameObject* r = e.clone(robot_original.get(), enemies);
      // The robot's root is left alone; both spawn children go to the same cell, unlike a drone's
      // two, which get different points.
      for (int c : {1, 2})
        if (tv::GameObject* spawn = childAt(r, c)) at(spawn, p);
      r->setActive(true);
    }
  }
  if (terminal_original) {
    for (const tv::Vec3& p : level.terminals) {
      tv::GameObject* t = e.clone(terminal_original.get(), built);
      at(t, p);
      t->setActive(true);
    }
  }
  if (drone_original) {
    // The bound leaves out an unpaired last point: five points build two drones. Testing k + 1
    // also holds for an empty list, where size() - 1 would wrap to a huge value.
    for (size_t k = 0; k + 1 < level.drones.size(); k += 2) {
      tv::GameObject* d = e.clone(drone_original.get(), enemies);
      if (tv::GameObject* a = childAt(d, 1)) at(a, level.drones[k]);
      if (tv::GameObject* b = childAt(d, 2)) at(b, level.drones[k + 1]);
      d->setActive(true);
    }
  }
  if (turret_original) {
    for (size_t i = 0; i < level.turrets.size(); ++i) {
      tv::GameObject* t = e.clone(turret_original.get(), built);
      at(t, level.turrets[i]);
      // A turret whose facing has not been stored yet is built with angle 0, just as its line is
      // drawn.
      const float a = i < level.angles.size() ? level.angles[i] : 0.0f;
      t->transform().setLocalEulerAngles(tv::Vec3(0, LevelLayout::SnapAngle(a), 0));
      t->setActive(true);
    }
  }
  if (playMode_Objects) {
    // Play runs on a copy, so DeleteObjects can discard it and the template remains for the next
    // run.
    tv::GameObject* copy = e.clone(playMode_Objects.get(), playMode_Objects->transform().parent());
    copy->setActive(true);
    playMode_Objects_copy = copy;
  }
  e.endAwakeBatch();
  if (tv::GameObject* copy = playMode_Objects_copy.get()) {
    for (LevelEnd_continuous* end : e.findObjectsOfType<LevelEnd_continuous>()) {
      tv::Transform* t = end->transform();
      // Climbs three parents, the depth at which a level end is expected under the copy's root.
      // One at another depth, or belonging to other objects, does not match and is passed over.
      for (int up = 0; up < 3 && t; ++up) t = t->parent();
      if (t && t->gameObject() == copy) end->FetchTerminals();
    }
  }
  // Comes after the batch has ended, so the play objects exist and have woken when the doors look
  // for their player.
  for (doorScript* d : e.findObjectsOfType<doorScript>()) d->FetchPlayer();
}

void Edit_boxes::DeleteObjects() {
  tv::Engine& e = engine();
  if (playMode_Objects_copy) e.destroy(playMode_Objects_copy.get());
  // Dropping the reference at once keeps a repeated call from destroying the same copy twice.
  playMode_Objects_copy = nullptr;
  // The enemies folder sits inside this one and must survive for the next build, so a child with
  // that text in its name is spared; its own children are destroyed further down.
  if (editedObject_folder) {
    for (tv::Transform* c : editedObject_folder->transform().children())
      if (c->gameObject()->name.find("Enemies_folder") == std::string::npos) e.destroy(c->gameObject());
  }
  if (editable_enemies_folder)
    for (tv::Transform* c : editable_enemies_folder->transform().children()) e.destroy(c->gameObject());
}

// ---------------------------------------------------------------------------------------------
// Endless mode

void Edit_boxes::Remove_CreatePerimeter(std::vector<tv::Vec3>& list, int i) {
  LevelGenerator::RemovePerimeter(list, i);
}

int Edit_boxes::ReturnRandomIndex_VectorList(const std::vector<tv::Vec3>& list) {
  return LevelGenerator::RandomIndex(list, engine().random());
}

void Edit_boxes::Randomize() {
  tv::Engine& e = engine();
  ResetLists();
  e.log().info("BlocksPerRow: " + std::to_string(BlocksPerRow));
  // Stays 0 when the counter object or its text is missing; a text that cannot be used is reported
  // through why.
  int b = 0;
  tv::GameObject* counter = e.find("TerminalCounter");
  tv::Text* text = counter ? counter->getComponent<tv::Text>() : nullptr;
  if (!text) {
    e.log().warn("Edit_boxes: no \"TerminalCounter\" text; the layout is made for counter 0");
  } else {
    std::string why;
    b = LevelGenerator::ReadCounter(text->text, why);
    if (!why.empty()) e.log().warn("Edit_boxes: the run counter " + why + "; the layout is made for counter 0");
  }
  // Writes straight into the layout, so the new level shows only once UpdateLabels has run below.
  const LevelGenerator::Report r = LevelGenerator::Generate(b, e.random(), level);
  const LevelGenerator::Counts& c = r.counts;
  e.log().info(std::to_string(c.terminals) + " : " + std::to_string(c.robots) + " : " + std::to_string(c.dronesDrawn) +
               " : " + std::to_string(c.turrets));
  UpdateLabels();
}
