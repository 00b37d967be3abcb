/*
 * Scatters a mesh's vertices by an amount that update derives from the avatar's distance and a
 * routine applies. Each shape is computed from the modelled vertices into a separate list, so
 * distortion does not accumulate.
 */
#include "effects/Mesh_Messup.h"

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Mesh_Messup) {}

void Mesh_Messup::start() {
  mesh = verts::ownMesh(*this, "Mesh_Messup");
  if (!mesh) return;
  vertices = mesh->vertices();
  verts::scatterNoise(vertices, noise);
  playerObj = tv::Ref<tv::GameObject>(verts::requireAvatar(*this, "Mesh_Messup"));
  if (!playerObj) {
    // Clearing the mesh turns update and MessUp into no-ops when no avatar is found.
    mesh = nullptr;
    return;
  }
  startRoutine(loop());
}

void Mesh_Messup::update() {
  if (!mesh || !playerObj) return;
  // Only the level's run direction counts: positive while the avatar has yet to reach the prop.
  distance = transform()->position().x - playerObj->transform().position().x;
  // At 4 units or nearer the amount is 0, at 14 it is 10, and from 24 on it stays 20.
  messUp_Amount = tv::math::clamp(distance - 4, 0, 20);
}

tv::Routine Mesh_Messup::loop() {
  // The random delay keeps several props from starting together.
  co_await tv::wait::seconds(engine().random().range(0.0f, 1.0f));
  MessUp(8);
  for (;;) {
    if (distance >= 0 && distance < 25) MessUp(messUp_Amount);
    co_await tv::wait::seconds(engine().time().deltaTime());
  }
}

void Mesh_Messup::MessUp(float amount) {
  if (!mesh) return;
  verts::noiseScatter(vertices, noise, newVertices, amount);
  verts::writeBack(*mesh, newVertices);
}
