// The editor's grid rules without objects: cells, placing and erasing with drone pairs and
// turret facings, snapping, the border obstacles, which presses edit and the pointer gestures.
#include <gtest/gtest.h>

#include "editor/EditGestures.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelLayout.h"

namespace {

using V = tv::Vec3;
using Kind = LevelLayout::Kind;

TEST(LevelLayout, CellsRunColumnByColumn) {
  // Index = column * 13 + row, with z running fastest: 12 is the end of the first column and 168 =
  // 12 * 13 + 12 the last cell.
  EXPECT_TRUE(LevelLayout::Same(LevelLayout::CellPosition(0), V(-12, 0.8f, -12)));
  EXPECT_TRUE(LevelLayout::Same(LevelLayout::CellPosition(12), V(-12, 0.8f, 12)));
  EXPECT_TRUE(LevelLayout::Same(LevelLayout::CellPosition(168), V(12, 0.8f, 12)));
  for (int i = 0; i < LevelLayout::kCellCount; ++i) EXPECT_EQ(LevelLayout::CellIndex(LevelLayout::CellPosition(i)), i);
  // Off the grid, between cells, or a hair off: no cell.
  EXPECT_EQ(LevelLayout::CellIndex(V(14, 0.8f, 0)), -1);
  EXPECT_EQ(LevelLayout::CellIndex(V(1, 0.8f, 0)), -1);
  // The height has to match as well: a difference of 0.00001 is already no cell, so positions must
  // carry the grid's own 0.8f.
  EXPECT_EQ(LevelLayout::CellIndex(V(2, 0.80001f, 0)), -1);
}

TEST(LevelLayout, PlacingNeverStacksTwoThings) {
  LevelLayout l;
  EXPECT_TRUE(l.Place(Kind::Robot, V(2, 0.8f, 2)));
  // Occupancy is per cell and not per kind: the robot keeps a drone out as well as a second robot.
  EXPECT_FALSE(l.Place(Kind::Drone, V(2, 0.8f, 2)));
  EXPECT_FALSE(l.Place(Kind::Robot, V(2, 0.8f, 2)));
  EXPECT_FALSE(l.Place(Kind::None, V(4, 0.8f, 2)));
  EXPECT_EQ(l.robots.size(), 1u);
  EXPECT_TRUE(l.drones.empty());
}

TEST(LevelLayout, ErasingADronePointTakesItsPartner) {
  LevelLayout l;
  // Pairs follow from list order alone, (a, b) and (c, d), so an erase has to take both points or
  // every later pair would shift by one.
  const V a(-4, 0.8f, 0), b(-2, 0.8f, 0), c(2, 0.8f, 0), d(4, 0.8f, 0);
  l.drones = {a, b, c, d};
  const LevelLayout::Erased e = l.Erase(a);
  ASSERT_TRUE(e.partner.has_value());
  EXPECT_TRUE(LevelLayout::Same(*e.partner, b));
  ASSERT_EQ(l.drones.size(), 2u);  // c and d are now pair 0
  EXPECT_TRUE(LevelLayout::Same(l.drones[0], c) && LevelLayout::Same(l.drones[1], d));
  // The odd end of a pair takes the point before it; a lone last point goes alone.
  l.drones = {a, b, c};
  // b has index 1, so its partner is index 0. That leaves c first in the list with nobody after
  // it, and the next erase reports no partner.
  l.Erase(b);
  ASSERT_EQ(l.drones.size(), 1u);
  EXPECT_TRUE(LevelLayout::Same(l.drones[0], c));
  EXPECT_FALSE(l.Erase(c).partner.has_value());
  EXPECT_TRUE(l.drones.empty());
  // A free cell changes nothing.
  EXPECT_FALSE(l.Erase(a).changed);
}

TEST(LevelLayout, ErasingATurretTakesItsOwnFacing) {
  LevelLayout l;
  l.turrets = {V(-2, 0.8f, 0), V(0, 0.8f, 0), V(2, 0.8f, 0)};
  l.angles = {90, 0, 90};
  // The reported index is the one held before removal. Two facings are 90 on purpose: dropping the
  // first equal value instead of entry 2 would leave {0, 90}.
  EXPECT_EQ(l.Erase(V(2, 0.8f, 0)).turretIndex, 2);
  EXPECT_EQ(l.angles, (std::vector<float>{90, 0}));
  l.Erase(V(-2, 0.8f, 0));
  EXPECT_EQ(l.angles, (std::vector<float>{0}));
}

TEST(LevelLayout, FacingsSnapToQuarterTurnsHalvesToEven) {
  // The angle is divided by 90, rounded and multiplied back: 45 gives 0.5 and goes to 0, 135 gives
  // 1.5 and goes to 180, 225 gives 2.5 and also goes to 180. The result is not wrapped, so 315
  // becomes 360 and not 0.
  const std::pair<float, float> cases[] = {{44, 0},     {45, 0},    {46, 90},    {135, 180}, {37, 0},
                                           {-100, -90}, {225, 180}, {89.9f, 90}, {-45, 0},   {315, 360}};
  for (auto [in, out] : cases) EXPECT_EQ(LevelLayout::SnapAngle(in), out) << in;
  EXPECT_EQ(Edit_boxes::RoundFloat(0.25f, 1), 0.2f);
  EXPECT_EQ(Edit_boxes::RoundFloat(-12.0f, 1), -12.0f);
  // A drag toward +x faces 90, toward +z 0.
  EXPECT_NEAR(Edit_boxes::DragAngle(V(0, 0, 0), V(5, 0, 0)), 90, 1e-4);
  EXPECT_NEAR(Edit_boxes::DragAngle(V(0, 0, 0), V(0, 0, 5)), 0, 1e-4);
}

TEST(LevelLayout, BorderObstaclesArePulledInAndThinned) {
  struct Case {
    V cell;
    V pos, scale;
  };
  // Each axis is treated alone: a coordinate of 12 moves in by 0.35 and its scale drops from 2 to
  // 1.6. A corner gets both, and column 10 stays as it is.
  const Case cases[] = {
      {V(-12, 0.8f, -12), V(-11.65f, 0.75f, -11.65f), V(1.6f, 1.5f, 1.6f)},
      {V(12, 0.8f, 4), V(11.65f, 0.75f, 4), V(1.6f, 1.5f, 2)},
      {V(0, 0.8f, 12), V(0, 0.75f, 11.65f), V(2, 1.5f, 1.6f)},
      {V(10, 0.8f, -10), V(10, 0.75f, -10), V(2, 1.5f, 2)},
  };
  for (const Case& c : cases) {
    // The function adjusts the values it is handed, so they start as an ordinary obstacle's
    // position and size.
    V pos(c.cell.x, 0.75f, c.cell.z), scale(2, 1.5f, 2);
    Edit_boxes::BorderObstacle(c.cell, pos, scale);
    EXPECT_TRUE(LevelLayout::Same(pos, c.pos) && LevelLayout::Same(scale, c.scale)) << c.cell.x << "," << c.cell.z;
  }
}

TEST(EditPresses, ObstaclesPaintOtherModesActOnThePress) {
  struct Case {
    Kind mode;
    bool draw, pressed, held;
    int highlights;
    bool turretDrag;
  };
  // With draw on, an obstacle acts on every held frame, the other modes only on the frame of the
  // press, and a turret press also starts the facing drag. With draw off, holding is enough for a
  // robot too, and obstacle mode makes two highlight calls.
  const Case cases[] = {
      {Kind::Obstacle, true, true, true, 1, false},   {Kind::Obstacle, true, false, true, 1, false},
      {Kind::Robot, true, true, true, 1, false},      {Kind::Robot, true, false, true, 0, false},
      {Kind::Turret, true, true, true, 1, true},      {Kind::Turret, true, false, true, 0, false},
      {Kind::Robot, false, false, true, 1, false},    {Kind::Terminal, true, false, false, 0, false},
      {Kind::Obstacle, false, false, true, 2, false},
  };
  for (const Case& c : cases) {
    const Edit_boxes::EditCalls r = Edit_boxes::CallsFor(c.mode, c.draw, c.pressed, c.held);
    EXPECT_EQ(r.highlights, c.highlights) << static_cast<int>(c.mode) << c.draw << c.pressed << c.held;
    EXPECT_EQ(r.turretDrag, c.turretDrag);
  }
}

EditGestures::Frame one(float y) {
  EditGestures::Frame f;
  f.touches = 1;
  f.pointer = tv::Vec2(0.5f, y);
  return f;
}

// The fingers lie level, half the spread to each side of the middle: 0.2 around 0.5 puts them at x
// 0.4 and 0.6. Spread and middle can so be changed separately, as zoom and pan need.
EditGestures::Frame two(float spread, tv::Vec2 mid = tv::Vec2(0.5f)) {
  EditGestures::Frame f;
  f.touches = 2;
  f.touch0 = mid - tv::Vec2(spread / 2, 0);
  f.touch1 = mid + tv::Vec2(spread / 2, 0);
  return f;
}

TEST(EditGestures, OnePointerEditsInsideTheBandAfterSixFrames) {
  EditGestures g;
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(g.Step(one(0.5f)).edit) << i;
  EXPECT_TRUE(g.Step(one(0.5f)).edit);
  // Both band edges are excluded: 0.13 and 0.86 do not edit, 0.131 and 0.859 do. Frames outside
  // the band do not restart the wait, or the next loop would fail on its first value.
  for (float y : {0.13f, 0.86f, 0.05f, 0.95f}) EXPECT_FALSE(g.Step(one(y)).edit) << y;
  for (float y : {0.131f, 0.859f}) EXPECT_TRUE(g.Step(one(y)).edit) << y;
  // A pinch locks editing out again for six single-pointer frames.
  g.Step(two(0.2f));
  // One two-finger frame is enough to start the count over.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(g.Step(one(0.5f)).edit) << i;
  EXPECT_TRUE(g.Step(one(0.5f)).edit);
}

TEST(EditGestures, PinchMeasuresSixFramesThenZoomsAtMostFivePerFrame) {
  EditGestures g;
  float spread = 0.1f;
  for (int i = 0; i < 6; ++i) {
    spread += 0.5f;  // a wild spread: measured, not acted on
    const EditGestures::Result r = g.Step(two(spread));
    EXPECT_EQ(r.orthoDelta, 0) << i;
    EXPECT_EQ(r.cameraMove, V(0)) << i;
  }
  EXPECT_FLOAT_EQ(g.Step(two(spread + 0.9f)).orthoDelta, -5);  // fingers apart: zoom in, clamped
  // Each step compares with the frame before: 0.1 closer gives +2, a factor of 20, so the 0.9
  // above would have been -18 without the clamp.
  EXPECT_NEAR(g.Step(two(spread + 0.9f - 0.1f)).orthoDelta, 2, 1e-4);
  // Fingers held apart and moved together pan instead.
  const EditGestures::Result pan = g.Step(two(spread + 0.8f, tv::Vec2(0.6f, 0.54f)));
  EXPECT_EQ(pan.orthoDelta, 0);
  // The spread is unchanged and the middle moved by (0.1, 0.04). Pointer y drives camera x with
  // the sign turned, pointer x drives camera z, both times 25.
  EXPECT_NEAR(pan.cameraMove.x, -25 * 0.04f, 1e-4);
  EXPECT_NEAR(pan.cameraMove.z, 25 * 0.1f, 1e-4);
  // The view size is held between 3 and 18.
  EXPECT_EQ(EditGestures::ClampOrtho(40), 18);
  EXPECT_EQ(EditGestures::ClampOrtho(-4), 3);
}

TEST(EditGestures, DesktopWheelZoomsLikeAPinchAndMiddleDragPans) {
  EditGestures g;
  EditGestures::Frame f;
  f.desktop = true;
  f.pointer = tv::Vec2(0.5f);
  f.wheel = 1;
  EXPECT_FLOAT_EQ(g.Step(f).orthoDelta, -1);
  f.wheel = -100;
  EXPECT_FLOAT_EQ(g.Step(f).orthoDelta, 5);
  f.wheel = 0;
  f.panHeld = true;
  // Eight frames are more than the six-frame wait, so it is the held pan that blocks editing here.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(g.Step(f).edit);  // a pan never edits
  f.pointer = tv::Vec2(0.6f, 0.5f);
  EXPECT_NEAR(g.Step(f).cameraMove.z, 2.5f, 1e-4);
  f.panHeld = false;
  // Letting go of the pan edits on the very next frame, without a new wait.
  EXPECT_TRUE(g.Step(f).edit);
}

}  // namespace
