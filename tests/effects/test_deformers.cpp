// The mesh deformers: which vertices each one moves, when, and what stays as modelled.
#include "EffectsWorld.h"
#include "effects/Furnitures_Script.h"
#include "effects/Melt_script.h"
#include "effects/Mesh_Messup.h"
#include "effects/Plane_Messup.h"
#include "effects/RotatingVertices.h"
#include "effects/VertexMath.h"
#include "effects/graveStone_WEIRDNESS.h"
#include "effects/meshWireFrame.h"
#include "effects/procedural_mesh_fun.h"
#include "engine/render/LineRenderer.h"

using fxtest::World;
using tv::Vec3;

namespace {
// The filter gets its mesh before the renderer is added, and callers attach the effect under test
// after both, so a deformer finds a complete object when it is set up.
tv::MeshFilter* addPrimitive(tv::GameObject* go, tv::PrimitiveType type) {
  auto* mf = go->addComponent<tv::MeshFilter>();
  mf->setMesh(tv::Mesh::createPrimitive(type));
  go->addComponent<tv::MeshRenderer>();
  return mf;
}
// Returns a reference into the mesh the filter holds at the moment of the call, so it follows an
// effect that swaps in its own copy. To compare one moment with a later one, store the result in a
// vector by value; a kept reference would compare the mesh with itself.
const std::vector<Vec3>& shape(tv::GameObject* go) {
  return go->getComponent<tv::MeshFilter>()->sharedMesh->vertices();
}
}  // namespace

// The expected shapes come from calling the same scatter function with known amounts, which allows
// exact equality instead of tolerances. The avatar stands 7 units off along z in each case, so an
// amount based on full distance rather than x would fail.
TEST(Mesh_Messup, PullsTogetherAsTheAvatarNearsAlongXAndFreezesPastOrFar) {
  const std::vector<Vec3> modelled = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube)->vertices();
  std::vector<Vec3> scattered8, scattered6;
  verts::noiseScatter(modelled, scattered8, 8);
  verts::noiseScatter(modelled, scattered6, 6);
  // Amount and shape are checked separately because they can part ways. At 10 short the amount is
  // 6 and the shape follows it; at 3 it is 0 and the cube is whole. One unit past also reads 0 and
  // 30 short reads 20, yet both keep the scatter of 8 from the first pass.
  struct Case {
    float before;  // how far the avatar is from the prop along x, short of it
    float amount;
    const std::vector<Vec3>* expected;
  } cases[] = {{10, 6, &scattered6}, {3, 0, &modelled}, {-1, 0, &scattered8}, {30, 20, &scattered8}};
  for (const Case& c : cases) {
    World w;
    tv::GameObject* avatar = w.make("Avatar", nullptr, Vec3(20 - c.before, 0, 7));
    avatar->tag = "Player";
    tv::GameObject* prop = w.make("Chair", nullptr, Vec3(20, 0, 0));
    addPrimitive(prop, tv::PrimitiveType::Cube);
    auto* m = fxtest::add<Mesh_Messup>(prop, "Mesh_Messup");
    w.frames(90);  // past the first pass, torn apart by 8, whenever it came
    EXPECT_FLOAT_EQ(m->messUp_Amount, c.amount) << c.before;
    EXPECT_EQ(shape(prop), *c.expected) << c.before;
    EXPECT_EQ(shape(prop)[1], modelled[1]) << "odd vertices never move";
  }
  // Without this, a scatter that did nothing would make the frozen and the modelled shapes equal,
  // and the cases above could not tell them apart.
  EXPECT_NE(scattered8, modelled);
}

TEST(Mesh_Messup, OnlyItsOwnCopyOfASharedModelBends) {
  World w;
  w.make("Avatar", nullptr, Vec3(10, 0, 0))->tag = "Player";
  auto model = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  tv::GameObject* a = w.make("A", nullptr, Vec3(20, 0, 0));
  tv::GameObject* b = w.make("B", nullptr, Vec3(50, 0, 0));
  // Both filters hold the same model pointer, so a deformer that wrote into the shared mesh would
  // bend B as well, although B has no script.
  for (auto* go : {a, b}) {
    go->addComponent<tv::MeshFilter>()->setMesh(model);
    go->addComponent<tv::MeshRenderer>();
  }
  fxtest::add<Mesh_Messup>(a, "Mesh_Messup");
  w.frames(90);
  // The avatar is 10 short of A, a distance at which the cube is still scattered, so A must differ
  // from the model here.
  EXPECT_NE(shape(a), model->vertices());
  EXPECT_EQ(shape(b), model->vertices());
  // Compares pointers, not contents: B must still hold the very mesh it was given.
  EXPECT_EQ(b->getComponent<tv::MeshFilter>()->sharedMesh, model);
}

// The meshes sit on the root, one level down and two levels down, so a search that covers just the
// direct children or skips the root fails.
TEST(Furnitures_Script, GivesEveryActiveMeshBelowItAScatter) {
  World w;
  w.make("Avatar")->tag = "Player";
  tv::GameObject* room = w.make("Furniture");
  addPrimitive(room, tv::PrimitiveType::Cube);
  tv::GameObject* table = w.make("Table", &room->transform());
  addPrimitive(table, tv::PrimitiveType::Cube);
  tv::GameObject* leg = w.make("Leg", &table->transform());
  addPrimitive(leg, tv::PrimitiveType::Cylinder);
  tv::GameObject* stored = w.make("Stored", &room->transform());
  addPrimitive(stored, tv::PrimitiveType::Cube);
  // Has to happen before the script is added, so that the object is already inactive when the
  // search runs.
  stored->setActive(false);
  // A child without a mesh filter, which the search must pass over without trouble.
  w.make("Empty", &room->transform());
  fxtest::add<Furnitures_Script>(room, "Furnitures_Script");
  w.frames(1);
  for (auto* go : {room, table, leg}) EXPECT_TRUE(go->getComponent<Mesh_Messup>()) << go->name;
  EXPECT_FALSE(stored->getComponent<Mesh_Messup>());
}

TEST(Plane_Messup, RipplesAboutItsCentreWithinThirtyAndFreezesBeyond) {
  World w;
  tv::GameObject* avatar = w.make("Avatar", nullptr, Vec3(5, 0, 0));
  avatar->tag = "Player";
  tv::GameObject* plane = w.make("Floor");
  std::vector<Vec3> grid;
  // With i outside and j inside, the vertex for (i, j) has index (i + 3) * 7 + (j + 3). That gives
  // 24 for (0, 0), the middle of the 49, and 48 for (3, 3), the one looked up in the log below.
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) grid.emplace_back(i, 0, j);
  // Raised off the flat grid so that the later check shows the centre keeps its own modelled
  // height rather than being set to zero.
  grid[24] = Vec3(0, 0.3f, 0);  // the ripple's centre
  fxtest::addMesh(plane, grid);
  fxtest::add<Plane_Messup>(plane, "Plane_Messup");
  w.frames(1);
  EXPECT_GE(w.e().log().count("(3.00, 0.00, 3.00)"), 1) << "each vertex is written to the log";
  w.frames(60);
  const std::vector<Vec3> moving = shape(plane);
  EXPECT_NE(moving, grid);
  // The ripple may change y alone; x and z are compared exactly, so they must be left untouched
  // rather than recomputed.
  for (size_t i = 0; i < grid.size(); ++i) {
    EXPECT_EQ(moving[i].x, grid[i].x);
    EXPECT_EQ(moving[i].z, grid[i].z);
  }
  EXPECT_EQ(moving[24], Vec3(0, 0.3f, 0)) << "the centre never moves";
  // The plane is at the origin, so this is a distance of exactly 30: the limit itself already
  // counts as beyond.
  avatar->transform().setPosition(Vec3(30, 0, 0));
  // Lets the script see the new distance before the frozen shape is recorded.
  w.frames(2);
  // A copy by value; a reference would make the comparison after 30 more frames true whatever
  // happened.
  const std::vector<Vec3> frozen = shape(plane);
  w.frames(30);
  EXPECT_EQ(shape(plane), frozen);
}

TEST(Melt_script, ShiversMeltsFromTheTopAndContracts) {
  World w;
  tv::GameObject* go = w.make("Blob");
  addPrimitive(go, tv::PrimitiveType::Sphere);
  auto* melt = fxtest::add<Melt_script>(go, "Melt_script");
  melt->meltValue = 3;  // replaced by 0.01 at set-up
  // Copied before the first frame, while the sphere is still as modelled, because the shiver
  // writes to the mesh from that frame on.
  const std::vector<Vec3> modelled = shape(go);
  w.frames(1);
  EXPECT_FLOAT_EQ(melt->meltValue, 0.01f);
  // The bounds are measured from the mesh: the sphere primitive has radius 0.5 about its own
  // origin.
  EXPECT_FLOAT_EQ(melt->lowestPointOfMesh, -0.5f);
  EXPECT_FLOAT_EQ(melt->highestPointOfMesh, 0.5f);
  EXPECT_TRUE(w.e().log().contains("Melt_script first vertex"));
  const std::vector<Vec3> shivered = shape(go);
  for (size_t i = 0; i < modelled.size(); ++i) {
    // The offset is taken per axis since the limits differ: 0.005 sideways along x, 0.01 in
    // height. The extra 1e-6 absorbs float rounding.
    Vec3 d = glm::abs(shivered[i] - modelled[i]);
    EXPECT_LE(d.x, 0.005f + 1e-6f);
    EXPECT_LE(d.y, 0.01f + 1e-6f);
  }
  EXPECT_NE(shivered, modelled);

  // The melt line is read before the call because Melt lowers it by meltValue, here 0.01. Vertices
  // above this earlier level may sink or stay but not rise; those at or below it must be exactly
  // unchanged.
  const float level = melt->meltLevel();
  const std::vector<Vec3> before = shape(go);
  go->getComponent<Melt_script>()->setEnabled(false);  // no shiver between the calls
  melt->Melt();
  EXPECT_FLOAT_EQ(melt->meltLevel(), level - 0.01f);
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].y > level)
      EXPECT_LE(shape(go)[i].y, before[i].y);
    else
      EXPECT_EQ(shape(go)[i], before[i]);
  }
  // At 0.01 a call this would lower the line by 5, while the sphere is just 1 high, so the stop at
  // the lowest point is certain to be reached.
  for (int i = 0; i < 500; ++i) melt->Melt();
  EXPECT_FLOAT_EQ(melt->meltLevel(), -0.5f) << "the melt line stops at the bottom";

  // The first vertex stands for the whole shape: its distance from the mesh origin must have
  // shrunk after the contractions.
  const float spread = glm::length(shape(go)[0]);
  for (int i = 0; i < 30; ++i) {
    melt->Contract();
    w.frames(1);
  }
  EXPECT_LT(glm::length(shape(go)[0]), spread);
  for (auto& v : shape(go)) EXPECT_TRUE(fxtest::finite(v));
}

TEST(RotatingVertices, EveryThirdVertexPulsesThroughTheOrigin) {
  World w;
  tv::GameObject* go = w.make("Pulse");
  std::vector<Vec3> nine;
  // None of the nine lies on the origin, so finding vertex 0 there later proves that it was moved.
  for (int i = 0; i < 9; ++i) nine.emplace_back(1 + i, 2, -1);
  fxtest::addMesh(go, nine);
  // The script takes its mid point from child 0, so this child must exist before the set-up; the
  // last part of the test shows what happens without it.
  w.make("Mid", &go->transform(), Vec3(0, 1, 0));
  auto* rv = fxtest::add<RotatingVertices>(go, "RotatingVertices");
  rv->midPointScaleA = 0.1f;
  rv->midPointScaleB = 0.3f;
  w.frames(1);
  const std::vector<Vec3>& v = shape(go);
  EXPECT_EQ(v[0], Vec3(0)) << "phase 0 puts vertex 0 on the origin in the first frame";
  for (int i : {1, 2, 4, 5, 7, 8}) EXPECT_EQ(v[static_cast<size_t>(i)], nine[static_cast<size_t>(i)]) << i;
  // Vertices 3 and 6 pulse at other phases than vertex 0, so they have moved but need not be at
  // the origin. Their length may not exceed the modelled one: the pulse pulls inwards and back,
  // never outwards.
  for (int i : {3, 6}) {
    EXPECT_NE(v[static_cast<size_t>(i)], nine[static_cast<size_t>(i)]) << i;
    EXPECT_LE(glm::length(v[static_cast<size_t>(i)]), glm::length(nine[static_cast<size_t>(i)]) + 1e-5f);
  }
  EXPECT_EQ(rv->meshMidPoint, Vec3(0, 1, 0));
  w.frames(20);
  EXPECT_NE(shape(go)[0], Vec3(0));
  EXPECT_EQ(shape(go)[4], nine[4]);

  // The texture coordinates: each the modelled one times the fraction of its present length
  // plus the angle.
  std::vector<tv::Vec2> uv;
  for (int i = 0; i < 9; ++i) uv.emplace_back(0.1f * i, 0.5f);
  World uvWorld;
  tv::GameObject* tex = uvWorld.make("Tex");
  fxtest::addMesh(tex, nine)->sharedMesh->setUVs(uv);
  uvWorld.make("Mid", &tex->transform());
  auto* uvPulse = fxtest::add<RotatingVertices>(tex, "RotatingVertices");
  uvWorld.frames(1);  // set up, and one frame of angle
  uvPulse->MessUpUV();
  const float angle = 2 / 60.0f;
  const auto& got = tex->getComponent<tv::MeshFilter>()->sharedMesh->uv();
  for (int i = 0; i < 9; ++i) {
    // For i = 8 the coordinate is (0.8, 0.5) with length 0.943; adding 0.033 gives 0.977, and its
    // fraction times 0.8 is 0.781. For i = 0 the sum is 0.533, but u is 0 and stays 0.
    const float f = glm::length(uv[static_cast<size_t>(i)]) + angle;
    EXPECT_NEAR(got[static_cast<size_t>(i)].x, uv[static_cast<size_t>(i)].x * (f - std::floor(f)), 1e-5f) << i;
  }

  World bare;
  tv::GameObject* lone = bare.make("Lone");
  fxtest::addMesh(lone, nine);
  fxtest::add<RotatingVertices>(lone, "RotatingVertices");
  bare.frames(3);
  // Three frames but a single line: the missing child is reported once and the mesh is then left
  // as modelled.
  EXPECT_EQ(bare.e().log().count("no child 0"), 1);
  EXPECT_EQ(shape(lone), nine);
}

TEST(graveStone_WEIRDNESS, ScalesEveryNthVertexAndDivisionBelowOneActsAsOne) {
  // The effective column is the step really used: 0 and -4 both become 1, which scales all
  // vertices and keeps the remainder by division defined.
  struct Case {
    int division, effective;
  } cases[] = {{2, 2}, {3, 3}, {0, 1}, {-4, 1}};
  for (const Case& c : cases) {
    World w;
    tv::GameObject* go = w.make("Stone");
    auto model = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
    go->addComponent<tv::MeshFilter>()->setMesh(model);
    go->addComponent<tv::MeshRenderer>();
    auto* g = fxtest::add<graveStone_WEIRDNESS>(go, "graveStone_WEIRDNESS");
    g->divisionNum = c.division;
    g->counterMin = 0.5f;
    g->counterMax = 1.5f;
    // Collects over 60 frames whether a vertex has ever left its modelled place. A single frame
    // would not do, as a scaled vertex may happen to sit there, and those outside the step must
    // not move in even one frame.
    std::vector<bool> moved(model->vertices().size(), false);
    for (int f = 0; f < 60; ++f) {
      w.frames(1);
      for (size_t i = 0; i < moved.size(); ++i) moved[i] = moved[i] || shape(go)[i] != model->vertices()[i];
    }
    // The cube has 24 vertices, so a division of 3 must move 0, 3, 6 and so on up to 21, eight in
    // all.
    for (size_t i = 0; i < moved.size(); ++i)
      EXPECT_EQ(moved[i], i % static_cast<size_t>(c.effective) == 0) << c.division << " " << i;
    // Compared with a freshly made cube, because a script writing into the shared model would
    // change both sides of a comparison with the model itself.
    EXPECT_EQ(model->vertices(), tv::Mesh::createPrimitive(tv::PrimitiveType::Cube)->vertices()) << "the model stays";
    EXPECT_EQ(w.e().log().count("divisionNum"), c.division < 1 ? 1 : 0);
  }
}

TEST(meshWireFrame, TracesEachVertexMeshIncreaseTimesInListOrder) {
  World w;
  tv::GameObject* go = w.make("Wire");
  addPrimitive(go, tv::PrimitiveType::Cube);
  auto* lr = go->addComponent<tv::LineRenderer>();
  auto* wire = fxtest::add<meshWireFrame>(go, "meshWireFrame");
  wire->meshIncrease = 2;
  wire->lineSize = 3;
  w.frames(1);
  // 24 cube vertices times 2. An assertion that ends the test, since the loops below index up to
  // 47.
  ASSERT_EQ(lr->positionCount(), 48);
  EXPECT_TRUE(w.e().log().contains("meshWireFrame 48"));
  // Integer division maps points 0 and 1 to vertex 0 and points 46 and 47 to vertex 23; each is
  // the vertex scaled by lineSize.
  for (int i = 0; i < 48; ++i)
    EXPECT_EQ(lr->positions[static_cast<size_t>(i)], shape(go)[static_cast<size_t>(i / 2)] * 3.0f) << i;
  // With noise at every point, each still lies within the noise of its vertex.
  wire->noiseChance = 1;
  wire->noiseSize = 0.2f;
  w.frames(1);
  int shaken = 0;
  for (int i = 0; i < 48; ++i) {
    // Dividing by lineSize brings the point back to mesh units, where the noise limit of 0.2
    // applies; in the drawn line the same noise reaches 0.6.
    Vec3 d = lr->positions[static_cast<size_t>(i)] / 3.0f - shape(go)[static_cast<size_t>(i / 2)];
    EXPECT_LE(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), 0.2f + 1e-5f);
    shaken += d != Vec3(0);
  }
  // An upper bound alone would also pass with no noise at all, so more than 40 of the 48 points
  // must really be displaced.
  EXPECT_GT(shaken, 40);
}

TEST(procedural_mesh_fun, ACubeGetsEightHandlesThatCarryTheirCorners) {
  World w;
  tv::GameObject* go = w.make("Box", nullptr, Vec3(4, 0, 0));
  // Place and rotation are deliberately not neutral: corners worked out in world space without
  // undoing them would end up wrong in the checks below.
  go->transform().setEulerAngles(Vec3(0, 30, 0));
  addPrimitive(go, tv::PrimitiveType::Cube);
  const std::vector<Vec3> modelled = shape(go);
  auto* fun = fxtest::add<procedural_mesh_fun>(go, "procedural_mesh_fun");
  fun->meshScale = Vec3(2);
  // The handles exist as soon as the component is added, before any frame has run; meshScale, set
  // just above, is taken up by the frame further down.
  ASSERT_EQ(fun->handles().size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(fun->handles()[static_cast<size_t>(k)]->name, std::to_string(k));
    // The cube stores each corner once per face, so its 24 vertices fall into 8 groups of 3.
    // uniqueIndices[k] lists the vertices that handle k has to move together.
    EXPECT_EQ(fun->uniqueIndices[static_cast<size_t>(k)].size(), 3u) << "three faces meet at a corner";
  }
  EXPECT_EQ(go->transform().position(), Vec3(4, 0, 0)) << "the object is put back";
  for (size_t i = 0; i < modelled.size(); ++i) EXPECT_NEAR(glm::distance(shape(go)[i], modelled[i]), 0, 1e-5f);
  w.frames(1);
  EXPECT_EQ(go->transform().localScale(), Vec3(2));

  fun->RandomizePos();
  for (size_t k = 0; k < 8; ++k) {
    const Vec3 handle = fun->handles()[k]->transform().localPosition();
    // All three vertices of a corner must equal their handle's local position exactly; if one
    // lagged behind, the cube would tear open along its edges.
    for (int i : fun->uniqueIndices[k]) EXPECT_EQ(shape(go)[static_cast<size_t>(i)], handle) << "faces stay closed";
    // Handles 0, 3 and 6 may have moved; the other five must still be at the stored corner.
    if (k % 3 != 0) {
      EXPECT_EQ(handle, fun->uniqueVertices[k]) << "only every third handle moves";
    }
  }
  EXPECT_NE(shape(go), modelled);
  fun->ResetToOrigPos();
  // Holds with the object scaled to 2 as well, so the scale lives in the transform and is not
  // worked into the vertices.
  for (size_t i = 0; i < modelled.size(); ++i) EXPECT_NEAR(glm::distance(shape(go)[i], modelled[i]), 0, 1e-5f);
}

TEST(Deformers, WithoutMeshOrAvatarOneLineAndIdle) {
  World w;
  tv::GameObject* bare = w.make("Bare");
  fxtest::add<Melt_script>(bare, "Melt_script");
  fxtest::add<meshWireFrame>(bare, "meshWireFrame");
  tv::GameObject* prop = w.make("Prop");
  addPrimitive(prop, tv::PrimitiveType::Cube);
  fxtest::add<Mesh_Messup>(prop, "Mesh_Messup");
  fxtest::add<Plane_Messup>(prop, "Plane_Messup");
  tv::GameObject* empty = w.make("Empty");
  // A filter whose mesh has no vertices counts as having no mesh, just like a missing one.
  fxtest::addMesh(empty, {});
  fxtest::add<procedural_mesh_fun>(empty, "procedural_mesh_fun");
  // Thirty frames with a count of exactly 1 below: the complaint must not be repeated each frame.
  w.frames(30);
  EXPECT_EQ(w.e().log().count("Melt_script on Bare: no mesh"), 1);
  EXPECT_EQ(w.e().log().count("meshWireFrame on Bare: needs"), 1);
  EXPECT_EQ(w.e().log().count("Mesh_Messup on Prop: no avatar"), 1);
  EXPECT_EQ(w.e().log().count("Plane_Messup on Prop: no avatar"), 1);
  EXPECT_EQ(w.e().log().count("procedural_mesh_fun on Empty: no mesh"), 1);
  // Two deformers share this prop, and neither may touch its mesh while there is no avatar to
  // measure from.
  EXPECT_EQ(shape(prop), tv::Mesh::createPrimitive(tv::PrimitiveType::Cube)->vertices());
}
