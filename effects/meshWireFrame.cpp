/*
 * Checks its parts and sizes the line once at start, then on every update passes the mesh's
 * current vertices and the line's own point list to the shared wire frame routine. If a part is
 * missing, it warns once and update does nothing.
 */
#include "effects/meshWireFrame.h"

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(meshWireFrame) {
  r.field("meshIncrease", &meshWireFrame::meshIncrease);
  r.field("lineSize", &meshWireFrame::lineSize);
  r.field("noiseSize", &meshWireFrame::noiseSize);
  r.field("noiseChance", &meshWireFrame::noiseChance);
}

void meshWireFrame::start() {
  lr = getComponent<tv::LineRenderer>();
  mf = getComponent<tv::MeshFilter>();
  // A meshIncrease below 1 would make the point count zero or negative.
  if (!lr || !mf || !mf->sharedMesh || mf->sharedMesh->vertexCount() == 0 || meshIncrease < 1) {
    engine().log().warn("meshWireFrame on " + gameObject()->name +
                        ": needs a line renderer, a mesh with vertices and meshIncrease of 1 or more; it stays idle");
    // Clearing the line renderer is what tells update to stay idle.
    lr = nullptr;
    return;
  }
  // A mesh of 8 vertices with meshIncrease 3 needs 24 line points.
  count = meshIncrease * mf->sharedMesh->vertexCount();
  lr->setPositionCount(count);
  engine().log().info("meshWireFrame " + std::to_string(count));
}

void meshWireFrame::update() {
  // The shared mesh is looked up again each time because it may be taken away after start.
  if (!lr || !mf->sharedMesh) return;
  // One read of the vertex list a frame, whatever the number of line points.
  const std::vector<tv::Vec3>& v = mf->sharedMesh->vertices();
  verts::wireFrame(v, lr->positions, meshIncrease, noiseChance, noiseSize, lineSize, engine().random());
}
