// The level wall: welding the model's face corners, its holes following the doors, and the
// solid wall it leaves; and the mesh files keeping one vertex per face corner.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "EffectsWorld.h"
#include "effects/MeshWeld.h"
#include "effects/Procedural_mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Resources.h"

using fxtest::World;
using tv::Vec3;

namespace {
// Places rooms from their templates or builds them by hand, lets the wall script wake, then reads
// back what it left: welded positions, the shared mesh and the collider. Each expectation is
// computed apart from the script, from the model file's vertices, a slow pairwise weld and the
// distance each door was moved from its reference place. The weld ties these together: the frame
// tables name positions by their welded index, and moving one position must move each mesh vertex
// listed under it. Mesh loading is checked too, because those indices depend on vertices staying
// in file order.
struct Room {
  tv::GameObject* room;
  tv::GameObject* wall;
  Procedural_mesh* script;
  std::vector<Vec3> model;
};

// A room from its template, the doors moved before anything wakes, as a level places them.
Room makeRoom(World& w, const std::string& model, Vec3 door1, Vec3 door2) {
  Room r;
  nlohmann::json desc = {{"template", model}, {"name", model + " (north)"}};
  // The batch holds back waking until both doors are in place, so the script sees the moved doors
  // and not the template's. The wall is child 0 and the doors are children 1 and 2.
  w.e().beginAwakeBatch();
  std::vector<tv::GameObject*> made;
  w.e().scenes().instantiateDescription(desc, w.scene, nullptr, "test", &made);
  r.room = made.at(0);
  r.room->transform().child(1)->setLocalPosition(door1);
  r.room->transform().child(2)->setLocalPosition(door2);
  w.e().endAwakeBatch();
  r.wall = r.room->transform().child(0)->gameObject();
  r.script = r.wall->getComponent<Procedural_mesh>();
  // Loaded afresh and copied, so the expected vertices stay as the file has them whatever the
  // script does to the wall.
  r.model = tv::Mesh::load(w.e().resources(), "meshes/" + model)->vertices();
  return r;
}

// Reads sharedMesh because mesh() hands out a different object from the one that was set.
const std::vector<Vec3>& shape(tv::GameObject* go) {
  return go->getComponent<tv::MeshFilter>()->sharedMesh->vertices();
}

// The welding as the plain pairwise comparison it stands for.
weld::Welded quadraticWeld(const std::vector<Vec3>& v) {
  weld::Welded w;
  // Two rules are at work: exact equality decides what counts as a new position, while the index
  // lists below use a distance of 1e-5. NaN equals nothing, so each NaN vertex becomes a position
  // of its own with an empty index list.
  for (const Vec3& p : v)
    if (std::find(w.uniqueVertices.begin(), w.uniqueVertices.end(), p) == w.uniqueVertices.end())
      w.uniqueVertices.push_back(p);
  for (const Vec3& u : w.uniqueVertices) {
    w.uniqueIndices.emplace_back();
    for (size_t i = 0; i < v.size(); ++i)
      if (glm::distance(v[i], u) < 1e-5f) w.uniqueIndices.back().push_back(static_cast<int>(i));
  }
  return w;
}
}  // namespace

TEST(MeshFiles, KeepOneVertexPerFaceCornerInFileOrderAndCopiesToo) {
  World w;
  auto text = w.e().resources().loadText("meshes/levelWall2");
  ASSERT_TRUE(text);
  auto j = nlohmann::json::parse(*text);
  auto mesh = tv::Mesh::load(w.e().resources(), "meshes/levelWall2");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), static_cast<int>(j["vertices"].size()));
  for (size_t i = 0; i < j["vertices"].size(); ++i)
    EXPECT_EQ(mesh->vertices()[i], Vec3(j["vertices"][i][0].get<float>(), j["vertices"][i][1].get<float>(),
                                        j["vertices"][i][2].get<float>()))
        << i;
  // Corners shared by several faces come several times.
  EXPECT_GT(mesh->vertexCount(), static_cast<int>(weld::weldVertices(mesh->vertices()).uniqueVertices.size()) * 3);
  tv::GameObject* go = w.make("Copy");
  go->addComponent<tv::MeshFilter>()->setMesh(mesh);
  EXPECT_EQ(go->getComponent<tv::MeshFilter>()->mesh()->vertices(), mesh->vertices());
  // Same vertices but another object: editing the filter's mesh() must not reach the loaded one.
  EXPECT_NE(go->getComponent<tv::MeshFilter>()->mesh(), mesh.get());
}

TEST(MeshFiles, AColourOfWordsDropsTheColoursAndKeepsTheMesh) {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/effects";
  tv::Engine e(o);
  auto mesh = tv::Mesh::load(e.resources(), "meshes/worded_colours");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), 4) << "the repeated corner stays a vertex of its own";
  EXPECT_EQ(mesh->vertices()[3], Vec3(0));
  EXPECT_TRUE(mesh->colors().empty());
}

TEST(MeshWeld, MatchesThePairwiseRuleIncludingNearEqualAndNaN) {
  // 5e-6 is big enough to make a different float from 1, yet within the 1e-5 distance, so a and
  // nearA are separate positions that list each other's vertices.
  const Vec3 a(1, 2, 3), nearA(1 + 5e-6f, 2, 3), b(-4, 0, 0.5f);
  std::vector<Vec3> v = {a, b, nearA, a, Vec3(0), Vec3(-0.0f, 0, 0), b, Vec3(NAN, 0, 0), nearA};
  // A fixed seed keeps the points the same in each run. They lie on a grid of half units with z 0,
  // far from a and b, so the index lists checked below gain nothing from them.
  tv::Random rng(3);
  for (int i = 0; i < 400; ++i)
    v.push_back(Vec3(rng.range(0, 4), rng.range(0, 2), 0) * 0.5f);  // whole numbers: many repeats
  weld::Welded fast = weld::weldVertices(v);
  weld::Welded slow = quadraticWeld(v);
  ASSERT_EQ(fast.uniqueVertices.size(), slow.uniqueVertices.size());
  for (size_t u = 0; u < slow.uniqueVertices.size(); ++u) {
    const Vec3 p = fast.uniqueVertices[u], q = slow.uniqueVertices[u];
    // NaN never compares equal to itself, so a pair of NaN positions has to be accepted
    // separately.
    EXPECT_TRUE(p == q || (std::isnan(p.x) && std::isnan(q.x))) << u;
    EXPECT_EQ(fast.uniqueIndices[u], slow.uniqueIndices[u]) << u;
  }
  // Near-equal positions stay two, and each lists both vertices; the later one decides.
  EXPECT_EQ(fast.uniqueVertices[0], a);
  EXPECT_EQ(fast.uniqueVertices[2], nearA);
  // a stands at 0 and 3, nearA at 2 and 8; both positions list all four.
  EXPECT_EQ(fast.uniqueIndices[0], (std::vector<int>{0, 2, 3, 8}));
  EXPECT_EQ(fast.uniqueIndices[2], (std::vector<int>{0, 2, 3, 8}));
  std::vector<Vec3> out = v;
  // Positions are written in order, so nearA (position 2) overwrites what a (position 0) put at
  // vertices 0 and 3.
  weld::writeWelded(fast, out);
  EXPECT_EQ(out[0], nearA);
  EXPECT_EQ(out[3], nearA);
  EXPECT_EQ(fast.uniqueIndices[3][1], 5) << "0 and -0 are one position";
}

// With no door offset the script must reproduce the file exactly, which pins down the reference
// places that the shifts in the next test are measured from.
TEST(Procedural_mesh, DoorsAtTheReferencePlacesLeaveTheModelUnchanged) {
  struct Case {
    const char* model;
    Vec3 door1, door2;
  } cases[] = {{"levelWall2", {13, 0, 0}, {0, 0, -13}}, {"levelWall3", {13, 0, 0}, {-13, 0, 0}}};
  for (const Case& c : cases) {
    World w;
    Room r = makeRoom(w, c.model, c.door1, c.door2);
    w.frames(1);
    EXPECT_EQ(shape(r.wall), r.model) << c.model;
    EXPECT_GE(r.script->uniqueVertices.size(), 64u);
    // The tables name exactly the twelve positions framing each hole.
    for (int door : {1, 2}) {
      const Vec3 at = door == 1 ? c.door1 : c.door2;
      for (int k : Procedural_mesh::frameIndices(c.model, door)) {
        Vec3 d = glm::abs(r.script->uniqueVertices[static_cast<size_t>(k)] - at);
        // A frame corner lies 1 from the door along the wall and 0.25 across it. Taking the larger
        // and smaller of x and z lets one check serve walls running either way; height is ignored.
        EXPECT_FLOAT_EQ(std::max(d.x, d.z), 1) << c.model << " door " << door << " position " << k;
        EXPECT_FLOAT_EQ(std::min(d.x, d.z), 0.25f) << c.model << " door " << door << " position " << k;
      }
    }
  }
}

TEST(Procedural_mesh, HolesFollowMovedDoorsWithEveryCopyOfTheirCorners) {
  struct Case {
    const char* model;
    // Each shift is the door's place minus its reference: 10 - 13 = -3, -9 - (-13) = 4, -17 -
    // (-13) = -4.
    Vec3 door1, door2, shift1, shift2;
  } cases[] = {{"levelWall2", {10, 0, 0}, {0, 0, -13}, {-3, 0, 0}, {0, 0, 0}},
               {"levelWall2", {13, 0, 0}, {0, 0, -9}, {0, 0, 0}, {0, 0, 4}},
               {"levelWall3", {10, 0, 0}, {-17, 0, 0}, {-3, 0, 0}, {-4, 0, 0}}};
  for (const Case& c : cases) {
    World w;
    Room r = makeRoom(w, c.model, c.door1, c.door2);
    // Welded from the untouched model, since the script's own uniqueVertices hold the moved
    // positions after waking.
    const weld::Welded model = weld::weldVertices(r.model);
    w.frames(1);
    const auto& d1 = Procedural_mesh::frameIndices(c.model, 1);
    const auto& d2 = Procedural_mesh::frameIndices(c.model, 2);
    std::vector<Vec3> want = r.model;
    for (size_t u = 0; u < model.uniqueVertices.size(); ++u) {
      Vec3 shift(0);
      if (std::count(d1.begin(), d1.end(), static_cast<int>(u))) shift = c.shift1;
      if (std::count(d2.begin(), d2.end(), static_cast<int>(u))) shift = c.shift2;
      EXPECT_EQ(r.script->uniqueVertices[u], model.uniqueVertices[u] + shift) << c.model << " " << u;
      // Every vertex sharing the corner gets the shift; moving just one would tear the faces apart
      // at the hole.
      for (int i : model.uniqueIndices[u]) want[static_cast<size_t>(i)] = model.uniqueVertices[u] + shift;
    }
    EXPECT_EQ(shape(r.wall), want) << c.model;
    // The collider takes the adjusted mesh.
    auto* col = r.wall->getComponent<tv::MeshCollider>();
    ASSERT_TRUE(col);
    EXPECT_EQ(col->vertices(), shape(r.wall));
  }
}

// Index 26 belongs to door 1 and 46 to door 2 in both models. A name without a table gives an
// empty list, so nothing would be moved for it.
TEST(Procedural_mesh, TheModelsShareTheirFrameOrder) {
  auto in = [](const std::vector<int>& l, int k) { return std::count(l.begin(), l.end(), k) > 0; };
  EXPECT_TRUE(in(Procedural_mesh::frameIndices("levelWall3", 2), 46));
  EXPECT_TRUE(in(Procedural_mesh::frameIndices("levelWall2", 2), 46));
  EXPECT_TRUE(in(Procedural_mesh::frameIndices("levelWall2", 1), 26));
  EXPECT_TRUE(in(Procedural_mesh::frameIndices("levelWall3", 1), 26));
  EXPECT_TRUE(Procedural_mesh::frameIndices("room", 1).empty());
}

TEST(Procedural_mesh, TheWallIsSolidOnLayer13AndItsColliderHasTheMovedHoles) {
  World w;
  tv::Physics* physics = tv::Physics::install(w.e());
  Room r = makeRoom(w, "levelWall3", {10, 0, 0}, {-13, 0, 0});
  w.frames(2);
  EXPECT_EQ(r.wall->tag, "Wall");
  EXPECT_EQ(r.wall->layer, 13);
  auto* col = r.wall->getComponent<tv::MeshCollider>();
  ASSERT_TRUE(col);
  // A convex shape would close over the holes and stop the rays sent through them.
  EXPECT_FALSE(col->convex());
  const uint32_t walls = tv::Physics::layerMask({13});
  tv::RaycastHit hit;
  // The ray runs from z -5 to 5 at height 1, crossing the wall's plane; a miss means an opening. A
  // hole reaches 1 to either side of its door, so door 1's now spans x 9 to 11, and 13.5 lies in
  // the old span of 12 to 14.
  auto through = [&](float x) { return !physics->raycast(Vec3(x, 1, -5), Vec3(0, 0, 1), 10, walls, hit); };
  EXPECT_TRUE(through(10)) << "the hole moved with door 1";
  EXPECT_FALSE(through(13.5f)) << "where it was is wall now";
  EXPECT_TRUE(through(-13)) << "door 2's hole stayed";
  EXPECT_FALSE(through(0));
  // Relies on the blocked ray at x 0 just before, which filled in hit.
  EXPECT_EQ(hit.collider, col);
  EXPECT_EQ(w.e().findWithTag("Wall"), r.wall);
  // The markers carry the index numbers.
  EXPECT_TRUE(r.wall->transform().find("63"));
}

TEST(Procedural_mesh, OddRoomsStayUnmovedAndAreStillMadeSolid) {
  World w;
  // A model too small for the tables.
  tv::GameObject* room = w.make("levelWall2 small");
  // The order of creation matters: wall first, then the doors, gives them the child places 0, 1
  // and 2 that the script expects.
  tv::GameObject* wall = w.make("Wall", &room->transform());
  w.make("Door1", &room->transform(), Vec3(5, 0, 0));
  w.make("Door2", &room->transform(), Vec3(0, 0, 5));
  // A cube welds to 8 positions, far short of the 64 needed.
  wall->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::createPrimitive(tv::PrimitiveType::Cube));
  wall->addComponent<tv::MeshRenderer>();
  fxtest::add<Procedural_mesh>(wall, "Procedural_mesh");
  // A room short of its doors.
  tv::GameObject* bare = w.make("levelWall3 bare");
  tv::GameObject* wall3 = w.make("Wall", &bare->transform());
  wall3->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::load(w.e().resources(), "meshes/levelWall3"));
  wall3->addComponent<tv::MeshRenderer>();
  fxtest::add<Procedural_mesh>(wall3, "Procedural_mesh");
  // A room of neither model.
  tv::GameObject* plain = w.make("Hall");
  tv::GameObject* wallP = w.make("Wall", &plain->transform());
  // This room has a full-size model and both doors, so nothing but its name keeps the holes from
  // moving.
  wallP->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::load(w.e().resources(), "meshes/levelWall3"));
  wallP->addComponent<tv::MeshRenderer>();
  w.make("Door1", &plain->transform(), Vec3(1, 0, 0));
  w.make("Door2", &plain->transform(), Vec3(2, 0, 0));
  fxtest::add<Procedural_mesh>(wallP, "Procedural_mesh");
  w.frames(1);
  // A count of exactly one shows that each complaint comes from its own room and the hall raises
  // neither.
  EXPECT_EQ(w.e().log().count("fewer than 64"), 1);
  EXPECT_EQ(w.e().log().count("has no doors as children 1 and 2"), 1);
  EXPECT_EQ(shape(wall), tv::Mesh::createPrimitive(tv::PrimitiveType::Cube)->vertices());
  EXPECT_EQ(shape(wall3), tv::Mesh::load(w.e().resources(), "meshes/levelWall3")->vertices());
  EXPECT_EQ(shape(wallP), tv::Mesh::load(w.e().resources(), "meshes/levelWall3")->vertices());
  for (auto* go : {wall, wall3, wallP}) {
    EXPECT_EQ(go->tag, "Wall");
    EXPECT_EQ(go->layer, 13);
    EXPECT_TRUE(go->getComponent<tv::MeshCollider>());
  }
}
