/*
 * Converts the vertices of the object's shared mesh to world space once on awake. The points do
 * not follow later movement, and the list stays empty when there is no mesh.
 */
#include "effects/PickRandomPointOnMesh.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(PickRandomPointOnMesh) {}

void PickRandomPointOnMesh::awake() {
  auto* mf = getComponent<tv::MeshFilter>();
  const tv::Mesh* mesh = mf ? mf->sharedMesh.get() : nullptr;
  if (!mesh || mesh->vertexCount() == 0) {
    engine().log().warn("PickRandomPointOnMesh on " + gameObject()->name + ": no mesh vertices to offer");
    return;
  }
  const tv::Mat4 toWorld = transform()->localToWorld();
  meshPointsToWorld.reserve(mesh->vertices().size());
  // A w of 1 makes the matrix apply its translation as well as rotation and scale.
  for (const tv::Vec3& v : mesh->vertices()) meshPointsToWorld.emplace_back(toWorld * tv::Vec4(v, 1));
}
