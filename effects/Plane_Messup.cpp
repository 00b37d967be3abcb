/*
 * At start the component takes its mesh through ownMesh, copies the vertices as a base shape and
 * launches a coroutine. Each update measures the avatar's distance and advances sinVal, while the
 * coroutine uses both values to rebuild the mesh when the avatar is near.
 */
#include "effects/Plane_Messup.h"

#include <fmt/format.h>

#include "effects/VertexMath.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Plane_Messup) {}

void Plane_Messup::start() {
  mesh = verts::ownMesh(*this, "Plane_Messup");
  if (!mesh) return;
  vertices = mesh->vertices();
  for (const tv::Vec3& v : vertices) engine().log().info(fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z));
  playerObj = tv::Ref<tv::GameObject>(verts::requireAvatar(*this, "Plane_Messup"));
  if (!playerObj) {
    // A null mesh makes update and MessUp return early, so the component stays idle.
    mesh = nullptr;
    return;
  }
  MessUp(2);  // sinVal is still 0: the plane keeps its modelled shape
  startRoutine(loop());
}

void Plane_Messup::update() {
  if (!mesh || !playerObj) return;
  distance = glm::distance(transform()->position(), playerObj->transform().position());
  sinVal += sinVal_increment;  // per frame, not per second
}

tv::Routine Plane_Messup::loop() {
  for (;;) {
    // distance begins at 100, so nothing ripples until update has measured a real one.
    if (distance < 30) MessUp(messUp_Amount);
    co_await tv::wait::seconds(engine().time().deltaTime());
  }
}

void Plane_Messup::MessUp(float amount) {
  if (!mesh) return;
  verts::radialRipple(vertices, newVertices, tv::Vec3(0, 0.3f, 0), sinVal, amount);
  verts::writeBack(*mesh, newVertices);
}
