/*
 * On waking, the wall takes its mesh, merges vertices into distinct positions and looks up the
 * room's doors. At start it shifts the positions that frame each hole by the distance its door
 * lies from a reference place, then writes them back to all the mesh vertices. The collider is
 * filled last, so it gets the moved shape. The parent's name selects both the index lists and the
 * reference places.
 */
#include "effects/Procedural_mesh.h"

#include "effects/MeshWeld.h"
#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Procedural_mesh) {}

namespace {
constexpr int kWallLayer = 13;
// The models' highest frame index is 63.
constexpr size_t kModelPositions = 64;

// These lists index uniqueVertices, so they hold only for the order in which weldVertices returns
// the positions of these models.
const std::vector<int> kWall2Door1 = {8, 9, 10, 11, 15, 26, 53, 55, 56, 60, 62, 63};
const std::vector<int> kWall2Door2 = {38, 39, 40, 41, 42, 43, 45, 46, 50, 51, 58, 61};
const std::vector<int> kWall3Door1 = {8, 9, 10, 11, 15, 26, 49, 57, 59, 60, 62, 63};
const std::vector<int> kWall3Door2 = {19, 20, 21, 28, 29, 31, 32, 33, 46, 50, 51, 52};
// frameIndices returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<int> kNone;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// Any door number other than 1 gets the second door's list, and a room name that matches neither
// model gets the empty one.
const std::vector<int>& Procedural_mesh::frameIndices(const std::string& roomName, int door) {
  if (has(roomName, "levelWall2")) return door == 1 ? kWall2Door1 : kWall2Door2;
  if (has(roomName, "levelWall3")) return door == 1 ? kWall3Door1 : kWall3Door2;
  return kNone;
}

void Procedural_mesh::awake() {
  tv::Transform* room = transform()->parent();
  parentName = room ? room->gameObject()->name : "";
  mesh_filter = getComponent<tv::MeshFilter>();
  mesh = verts::ownMesh(*this, "Procedural_mesh");
  if (mesh) {
    vertices = mesh->vertices();
    weld::Welded w = weld::weldVertices(vertices);
    uniqueVertices = std::move(w.uniqueVertices);
    uniqueIndices = std::move(w.uniqueIndices);
  }
  // The doors are children 1 and 2, so the room needs at least three children; otherwise both
  // references stay empty and canMove reports it.
  if (room && room->childCount() > 2) {
    door1_obj = tv::Ref<tv::GameObject>(room->child(1)->gameObject());
    door2_obj = tv::Ref<tv::GameObject>(room->child(2)->gameObject());
  }
  // Both names are tested, as the models' reference door places are set.
  if (has(parentName, "levelWall2")) {
    door1_position = tv::Vec3(13, 0, 0);
    door2_position = tv::Vec3(0, 0, -13);
  }
  if (has(parentName, "levelWall3")) {
    door1_position = tv::Vec3(13, 0, 0);
    door2_position = tv::Vec3(-13, 0, 0);
  }
  CreateEditorPoints();
}

// Markers named by their index, so a level author can read the numbers in the scene.
void Procedural_mesh::CreateEditorPoints() {
  editorPoints.clear();
  for (size_t k = 0; k < uniqueVertices.size(); ++k) {
    tv::GameObject* marker = engine().createObject(std::to_string(k), transform());
    marker->transform().setPosition(uniqueVertices[k]);
    editorPoints.emplace_back(marker);
  }
}

// Tells whether the holes can be moved. An unknown model is refused silently, while missing doors
// or too few positions are logged. UpdateMeshPosition indexes without bounds checks and relies on
// the size test here.
bool Procedural_mesh::canMove() const {
  if (frameIndices(parentName, 1).empty()) return false;  // no known model: nothing to move
  if (!door1_obj || !door2_obj) {
    engine().log().warn("Procedural_mesh on " + gameObject()->name + ": the room " + parentName +
                        " has no doors as children 1 and 2; the holes stay where the model has them");
    return false;
  }
  if (uniqueVertices.size() < kModelPositions) {
    engine().log().warn("Procedural_mesh on " + gameObject()->name + ": the model has " +
                        std::to_string(uniqueVertices.size()) + " distinct positions, fewer than " +
                        std::to_string(kModelPositions) + "; the holes stay where the model has them");
    return false;
  }
  return true;
}

// Moves each hole's corners by its door's offset from the last known place. In a levelWall2 room,
// a first door at local (13, 0, 4) against the reference (13, 0, 0) shifts its twelve corners by
// (0, 0, 4).
void Procedural_mesh::UpdateMeshPosition() {
  if (!canMove()) return;
  const tv::Vec3 d1 = door1_obj->transform().localPosition() - door1_position;
  const tv::Vec3 d2 = door2_obj->transform().localPosition() - door2_position;
  // Storing the new places makes the offsets relative, so a second call with unmoved doors adds
  // zero.
  door1_position = door1_obj->transform().localPosition();
  door2_position = door2_obj->transform().localPosition();
  for (int k : frameIndices(parentName, 1)) uniqueVertices[static_cast<size_t>(k)] += d1;
  for (int k : frameIndices(parentName, 2)) uniqueVertices[static_cast<size_t>(k)] += d2;
}

void Procedural_mesh::start() {
  if (mesh) {
    UpdateMeshPosition();
    // Every copy of a moved corner moves with it, so the faces stay closed.
    weld::writeWelded({uniqueVertices, uniqueIndices}, vertices);
    // The bounds and normals are derived from the vertices, so the new vertices must be set first.
    mesh->setVertices(vertices);
    mesh->recalculateBounds();
    mesh->recalculateNormals();
  }
  gameObject()->tag = "Wall";
  gameObject()->layer = kWallLayer;
  auto* collider = getComponent<tv::MeshCollider>();
  // The cast relies on this component name creating a tv::MeshCollider.
  if (!collider) collider = static_cast<tv::MeshCollider*>(gameObject()->addComponent("MeshCollider"));
  collider->setConvex(false);
  if (mesh) {
    // The collider takes signed indices, so the mesh's unsigned ones are converted into a new
    // list.
    const std::vector<uint32_t> tris = mesh->allTriangles();
    collider->setMesh(mesh->vertices(), std::vector<int>(tris.begin(), tris.end()));
  }
}
