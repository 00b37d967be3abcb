/*
 * Takes a private copy of the mesh at start and keeps its vertices as a fixed reference. Each
 * update advances one noise counter per vertex and computes the new shape from that reference, not
 * from the last frame, so the scaling never compounds. Now and then an update writes the reference
 * itself back instead.
 */
#include "effects/graveStone_WEIRDNESS.h"

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(graveStone_WEIRDNESS) {
  r.field("counterIncrement", &graveStone_WEIRDNESS::counterIncrement);
  r.field("counterMin", &graveStone_WEIRDNESS::counterMin);
  r.field("counterMax", &graveStone_WEIRDNESS::counterMax);
  r.field("divisionNum", &graveStone_WEIRDNESS::divisionNum);
}

void graveStone_WEIRDNESS::start() {
  mf = getComponent<tv::MeshFilter>();
  if (!mf || !mf->sharedMesh || mf->sharedMesh->vertexCount() == 0) {
    engine().log().warn("graveStone_WEIRDNESS on " + gameObject()->name + ": no mesh with vertices, it stays idle");
    mf = nullptr;
    return;
  }
  // Corrected before update can hand it to the throb step.
  if (divisionNum < 1) {
    engine().log().warn("graveStone_WEIRDNESS on " + gameObject()->name + ": divisionNum " +
                        std::to_string(divisionNum) + " is below 1, every vertex throbs");
    divisionNum = 1;
  }
  // Copied so that other objects using the shared mesh keep their shape.
  mesh = std::make_shared<tv::Mesh>(*mf->sharedMesh);
  mf->setMesh(mesh);
  origVertices = mesh->vertices();
  tv::Random& rng = engine().random();
  counterNums.resize(origVertices.size());
  // Scattered starting counters keep the vertices from throbbing in unison.
  for (float& c : counterNums) c = rng.range(0.0f, 100.0f);
}

void graveStone_WEIRDNESS::update() {
  if (!mesh) return;
  // About one update in twenty shows the stone as modelled. The counters don't advance then, so
  // the throb resumes where it stopped.
  if (engine().random().value() < 0.05f) {
    verts::writeBack(*mesh, origVertices);
    return;
  }
  for (float& c : counterNums) c += counterIncrement;
  verts::throb(origVertices, newVertices, counterNums, divisionNum, counterMin, counterMax);
  verts::writeBack(*mesh, newVertices);
}
