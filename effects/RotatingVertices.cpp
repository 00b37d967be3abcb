/*
 * Start stores the mesh's base vertices and UVs along with their lengths and a random lean scale
 * per vertex. Each update builds a new vertex list from that stored data and writes it to the
 * mesh, with angleX as the running clock. Without a child or a mesh it stays idle.
 */
#include "effects/RotatingVertices.h"

#include <cmath>

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RotatingVertices) {
  r.field("midPointScaleA", &RotatingVertices::midPointScaleA);
  r.field("midPointScaleB", &RotatingVertices::midPointScaleB);
  r.field("meshMidPoint", &RotatingVertices::meshMidPoint);
}

void RotatingVertices::start() {
  if (transform()->childCount() == 0) {
    engine().log().warn("RotatingVertices on " + gameObject()->name + ": no child 0 to lean from, it stays idle");
    return;
  }
  mesh = verts::ownMesh(*this, "RotatingVertices");
  if (!mesh) return;
  vertices = mesh->vertices();
  tv::Random& rng = engine().random();
  vertexMagnitudes.resize(vertices.size());
  midPointScale.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertexMagnitudes[i] = glm::length(vertices[i]);
    // The scale is drawn once per vertex and kept, so the lean does not jitter between frames.
    midPointScale[i] = rng.range(midPointScaleA, midPointScaleB);
  }
  origUV = mesh->uv();
  uvMagnitudes.resize(origUV.size());
  for (size_t i = 0; i < origUV.size(); ++i) uvMagnitudes[i] = glm::length(origUV[i]);
}

void RotatingVertices::update() {
  if (!mesh) return;
  RotateVertexPositions();
  // The scene's value serves the first frame; from then on child 0 says where the middle is.
  if (tv::Transform* mid = transform()->child(0)) meshMidPoint = mid->localPosition();
}

void RotatingVertices::RotateVertexPositions() {
  if (!mesh) return;
  verts::pulseEveryThird(vertices, newVertices, vertexMagnitudes, midPointScale, meshMidPoint, angleX);
  angleX += engine().time().deltaTime();
  verts::writeBack(*mesh, newVertices);
}

// Scales each original UV by a factor that climbs from 0 towards 1 and starts over. It shares
// angleX with RotateVertexPositions, so calling both in one frame advances the clock twice.
void RotatingVertices::MessUpUV() {
  if (!mesh) return;
  angleX += engine().time().deltaTime();
  const std::vector<tv::Vec2>& current = mesh->uv();
  newUV.resize(origUV.size());
  for (size_t i = 0; i < origUV.size(); ++i) {
    const float len = i < current.size() ? glm::length(current[i]) : 0.0f;
    const float s = len + angleX;
    // Subtracting the floor keeps the fraction: a length of 0.8 with angleX at 0.5 gives 1.3, so a
    // factor of 0.3.
    newUV[i] = origUV[i] * (s - std::floor(s));
  }
  mesh->setUVs(newUV);
}
