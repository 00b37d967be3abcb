/*
 * Welds the mesh's vertices into distinct positions on waking and gives each one a handle object.
 * From then on the handles lead: UpdateMeshPosition reads their local positions into
 * uniqueVertices, and writeVertices carries those to the face corners and the mesh. Any code that
 * moves a handle must run both steps, in that order, before the mesh shows it.
 */
#include "effects/procedural_mesh_fun.h"

#include "effects/MeshWeld.h"
#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(procedural_mesh_fun) { r.field("meshScale", &procedural_mesh_fun::meshScale); }

void procedural_mesh_fun::awake() {
  mesh = verts::ownMesh(*this, "procedural_mesh_fun");
  if (!mesh) return;
  vertices = mesh->vertices();
  weld::Welded w = weld::weldVertices(vertices);
  uniqueVertices = std::move(w.uniqueVertices);
  uniqueIndices = std::move(w.uniqueIndices);
  CreateEditorPoints();
}

// Scaling waits until awake has placed the handles by world position. Their local positions, which
// the mesh is built from, don't change with the parent's scale.
void procedural_mesh_fun::start() { transform()->setLocalScale(meshScale); }

void procedural_mesh_fun::CreateEditorPoints() {
  if (!mesh) return;
  tv::Transform* t = transform();
  // Kept so the object can be put back once the handles are placed.
  const tv::Vec3 pos = t->position();
  const tv::Quat rot = t->rotation();
  // Handles go in at the world origin, so mesh coordinates serve as world ones.
  t->setPosition(tv::Vec3(0));
  t->setRotation(tv::Quat(1, 0, 0, 0));
  editorPoints.clear();
  for (size_t k = 0; k < uniqueVertices.size(); ++k) {
    // Handle k belongs to uniqueVertices[k]; the other methods rely on this shared index.
    tv::GameObject* h = engine().createObject(std::to_string(k), t);
    h->transform().setPosition(uniqueVertices[k]);
    editorPoints.emplace_back(h);
  }
  t->setPosition(pos);
  t->setRotation(rot);
  UpdateMeshPosition();
  writeVertices();
  // Saved after the handles were read back, so a reset returns to exactly what they gave.
  origPositions = uniqueVertices;
}

void procedural_mesh_fun::UpdateMeshPosition() {
  for (size_t k = 0; k < editorPoints.size() && k < uniqueVertices.size(); ++k)
    if (editorPoints[k]) uniqueVertices[k] = editorPoints[k]->transform().localPosition();
}

void procedural_mesh_fun::RandomizePos() {
  if (!mesh) return;
  tv::Random& rng = engine().random();
  // Shakes every third handle: with 8 handles, numbers 0, 3 and 6.
  for (size_t k = 0; k < editorPoints.size(); k += 3) {
    if (!editorPoints[k]) continue;
    const float x = rng.range(-chaosAmount, chaosAmount);
    // The vertical push starts at zero, so it never points downward.
    const float y = rng.range(0.0f, yChaosAmount);
    const float z = rng.range(-chaosAmount, chaosAmount);
    editorPoints[k]->transform().translate(tv::Vec3(x, y, z), true);
  }
  UpdateMeshPosition();
  writeVertices();
}

void procedural_mesh_fun::ResetToOrigPos() {
  if (!mesh) return;
  for (size_t k = 0; k < editorPoints.size() && k < origPositions.size(); ++k)
    if (editorPoints[k]) editorPoints[k]->transform().setLocalPosition(origPositions[k]);
  // Also restores positions whose handle is gone, which the loop above skips. The handles had to
  // move first, since the next call reads from them.
  uniqueVertices = origPositions;
  UpdateMeshPosition();
  writeVertices();
}

void procedural_mesh_fun::writeVertices() {
  // One distinct position may serve several corners, and uniqueIndices records which.
  weld::writeWelded({uniqueVertices, uniqueIndices}, vertices);
  verts::writeBack(*mesh, vertices);
}
