/*
 * Deforms a mesh through one working vertex list that MessUp, Melt and Contract all alter and
 * write back. Their effects therefore build on each other, and the modelled shape is not kept.
 * Only MessUp runs by itself, from update.
 */
#include "effects/Melt_script.h"

#include <fmt/format.h>

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Melt_script) {
  r.field("meltValue", &Melt_script::meltValue);
  r.field("lowestPointOfMesh", &Melt_script::lowestPointOfMesh);
  r.field("highestPointOfMesh", &Melt_script::highestPointOfMesh);
}

void Melt_script::start() {
  mesh = verts::ownMesh(*this, "Melt_script");
  if (!mesh) return;
  currentVertices = mesh->vertices();
  // The starting limits of 1000 and -1000 lie outside ordinary meshes, so the first vertex
  // replaces both.
  for (const tv::Vec3& v : currentVertices) {
    lowestPointOfMesh = std::min(lowestPointOfMesh, v.y);
    highestPointOfMesh = std::max(highestPointOfMesh, v.y);
  }
  meltPoint = highestPointOfMesh;
  const tv::Vec3& first = currentVertices.front();
  engine().log().info(fmt::format("Melt_script first vertex ({:.3f}, {:.3f}, {:.3f}), lowest {:.3f}", first.x, first.y,
                                  first.z, lowestPointOfMesh));
  // This overrides any value set on the component before start.
  meltValue = 0.01f;
}

// The walk has no bound: the mesh keeps drifting for as long as it lives.
void Melt_script::MessUp() {
  if (!mesh) return;
  verts::jitter(currentVertices, meltValue, engine().random());
  verts::writeBack(*mesh, currentVertices);
}

void Melt_script::Melt() {
  if (!mesh) return;
  verts::meltAbove(currentVertices, meltPoint, meltValue, engine().random());
  // The level drops after each pass and stops at the lowest vertex: at 0.01 per call, a mesh 2
  // units high takes about 200 calls.
  meltPoint = tv::math::clamp(meltPoint - meltValue, lowestPointOfMesh, highestPointOfMesh);
  verts::writeBack(*mesh, currentVertices);
}

void Melt_script::Contract() {
  if (!mesh) return;
  // The factor reaches 1 after ten seconds of calls and acts on already contracted vertices, so
  // the shrinking speeds up.
  lerpVal += engine().time().deltaTime() / 10;
  verts::contract(currentVertices, lerpVal);
  verts::writeBack(*mesh, currentVertices);
}
