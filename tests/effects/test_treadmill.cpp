// The treadmill: its path from the root's markers, the pieces gliding a segment a second and
// turning along it, and the rails drawn through the path.
#include "EffectsWorld.h"
#include "effects/treadmill_child_script.h"
#include "effects/treadmill_parent_script.h"
#include "effects/treadmill_side.h"

using fxtest::World;
using tv::Vec3;

namespace {
struct Treadmill {
  tv::GameObject* root;
  treadmill_parent_script* script;
  std::vector<treadmill_child_script*> pieces;
};

// A root with the piece folder, the given markers and one spare child, as a scene lays it out.
Treadmill makeTreadmill(World& w, std::vector<Vec3> markers, int pieces) {
  Treadmill t;
  w.e().beginAwakeBatch();
  t.root = w.make("Treadmill", nullptr, Vec3(0, 0, 5));
  t.script = t.root->addComponent<treadmill_parent_script>();
  tv::GameObject* folder = w.make("Pieces", &t.root->transform());
  for (int k = 0; k < pieces; ++k)
    t.pieces.push_back(
        w.make("Piece" + std::to_string(k), &folder->transform())->addComponent<treadmill_child_script>());
  for (size_t k = 0; k < markers.size(); ++k) w.make("P" + std::to_string(k), &t.root->transform(), markers[k]);
  w.make("Spare", &t.root->transform(), Vec3(99, 99, 99));
  w.e().endAwakeBatch();
  return t;
}
}  // namespace

TEST(Treadmill, FourPointsFivePiecesAndTheWrapOntoTheStart) {
  World w;
  Treadmill t = makeTreadmill(w, {Vec3(2, 0, 0), Vec3(2, 0, 2), Vec3(0, 0, 2)}, 5);
  const auto& pts = *t.script->GetPoints();
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0], Vec3(0));
  EXPECT_EQ(pts[3], Vec3(0, 0, 2));
  for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(t.pieces[static_cast<size_t>(k)]->position(), static_cast<float>(k));
  w.frames(1);
  // The pieces at 3 and 4 jumped back onto piece 0 and travel with it.
  EXPECT_EQ(t.pieces[3]->position(), 0);
  EXPECT_EQ(t.pieces[4]->position(), 0);
  for (int f = 0; f < 600; ++f) {
    w.frames(1);
    EXPECT_EQ(t.pieces[3]->transform()->localPosition(), t.pieces[0]->transform()->localPosition());
    EXPECT_EQ(t.pieces[4]->transform()->localPosition(), t.pieces[0]->transform()->localPosition());
    for (auto* p : t.pieces) EXPECT_LT(p->position(), 3.0f) << "only segments 0 to 2 are travelled";
  }
}

TEST(Treadmill, APieceAtTwoAndAQuarterReachesPointThreeInThreeQuartersOfASecond) {
  World w;
  // Seventeen pieces on four points: piece 9 starts at 9/16 * 4 = 2.25.
  Treadmill t = makeTreadmill(w, {Vec3(4, 0, 0), Vec3(4, 0, 4), Vec3(8, 0, 4)}, 17);
  treadmill_child_script* p = t.pieces[9];
  ASSERT_FLOAT_EQ(p->position(), 2.25f);
  w.frames(1);  // a quarter and one frame along segment 2
  Vec3 at = p->transform()->localPosition();
  EXPECT_NEAR(at.x, 4 + 4 * (0.25f + 1 / 60.0f), 1e-4f);
  EXPECT_NEAR(at.z, 4, 1e-5f);
  // Point 3 ends the path, so the piece jumps back to the start as it gets there.
  int n = 1 + w.until([&] { return p->position() != 2.25f; });
  EXPECT_NEAR(n / 60.0f, 0.75f, 1.5f / 60);
  EXPECT_EQ(p->position(), 0);
  EXPECT_LT(glm::length(p->transform()->localPosition()), 0.1f);
}

TEST(Treadmill, FacingIsTheUnsignedAngleFromPlusX) {
  treadmill_child_script piece;
  struct Case {
    Vec3 dir;
    float angle;
  } cases[] = {
      {Vec3(1, 0, 0), 0}, {Vec3(-1, 0, 0), 180}, {Vec3(0, 0, 1), 90}, {Vec3(0, 0, -1), 90}, {Vec3(1, 0, 1), 45}};
  for (const Case& c : cases) {
    std::vector<Vec3> pts = {Vec3(0), c.dir * 3.0f};
    EXPECT_NEAR(piece.CalculateAngle(pts, 0).y, c.angle, 1e-3f) << c.angle;
    // The last point faces along the segment leading into it.
    EXPECT_NEAR(piece.CalculateAngle(pts, 1).y, c.angle, 1e-3f) << c.angle;
  }
  EXPECT_EQ(piece.CalculateAngle({Vec3(0), Vec3(0)}, 0), Vec3(0)) << "a zero-length segment faces +x";
}

TEST(Treadmill, PiecesTurnAlongTheirSegment) {
  World w;
  Treadmill t = makeTreadmill(w, {Vec3(2, 0, 0), Vec3(2, 0, 2), Vec3(0, 0, 2)}, 2);
  // Piece 0 on segment 0 (+x, 0 degrees) blends toward segment 1 (+z, 90 degrees).
  w.frames(30);
  EXPECT_NEAR(t.pieces[0]->transform()->localEulerAngles().y, 45, 0.5f);
}

TEST(Treadmill, RailDrawsThePathShiftedByItsWorldPosition) {
  World w;
  Treadmill t = makeTreadmill(w, {Vec3(2, 0, 0), Vec3(2, 1, 2)}, 1);
  tv::GameObject* rail = w.make("Rail", nullptr, Vec3(0, 0, 2));
  auto* tr = rail->addComponent<tv::TubeRenderer>();
  auto* side = rail->addComponent<treadmill_side>();
  side->treadmill_script = tv::Ref<treadmill_parent_script>(t.script);
  side->radius = 0.15f;
  w.frames(1);
  ASSERT_EQ(tr->vertices.size(), 3u);
  EXPECT_EQ(tr->vertices[0], tv::TubeVertex(Vec3(0, 0, 2), 0.15f, tv::Color::red()));
  EXPECT_EQ(tr->vertices[2].point, Vec3(2, 1, 4));
  // A single piece starts at the path's start.
  EXPECT_EQ(t.pieces[0]->position(), 0);
}

TEST(Treadmill, TooFewPointsLogsAndNothingMoves) {
  World w;
  Treadmill t = makeTreadmill(w, {}, 2);  // folder and spare only: one point
  w.frames(30);
  EXPECT_EQ(w.e().log().count("fewer than two path points"), 1);
  EXPECT_EQ(t.pieces[1]->transform()->localPosition(), Vec3(0));
  tv::GameObject* rail = w.make("Rail");
  rail->addComponent<tv::TubeRenderer>();
  rail->addComponent<treadmill_side>();
  w.frames(1);
  EXPECT_EQ(w.e().log().count("no treadmill to follow"), 1);
}
