/*
 * Gives each vertex of its own mesh copy a running counter and reshapes the mesh from those
 * counters while the player is near. The trigger acts separately, on the camera rig and the chime.
 */
#include "story/Clock.h"

#include "core/CameraControl.h"
#include "core/Input_script.h"
#include "effects/VertexMath.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Clock) {
  r.field("counterIncrement", &Clock::counterIncrement);
  r.field("divisionNum", &Clock::divisionNum);
  r.field("counterMin", &Clock::counterMin);
  r.field("counterMax", &Clock::counterMax);
  r.field("camControl", &Clock::camControl);
  r.field("clockToDream_sound", &Clock::clockToDream_sound);
}

void Clock::start() {
  player = verts::requireAvatar(*this, "Clock");
  mesh = verts::ownMesh(*this, "Clock");
  // With no mesh the arrays stay empty, and update() leaves at its first test.
  if (!mesh) return;
  if (divisionNum < 1) {
    engine().log().warn("Clock on " + gameObject()->name + ": divisionNum below 1, every vertex pulses");
    divisionNum = 1;
  }
  restVertices = mesh->vertices();
  counters.resize(restVertices.size());
  // Random starting points keep the vertices from pulsing in step.
  for (float& c : counters) c = noise_.range(0.0f, 100.0f);
}

void Clock::update() {
  if (!mesh || !player) return;
  if (tv::math::distance(player->transform().position(), transform()->position()) >= kNearDistance) return;
  // Added per frame, not per second: 0.01 makes 1 after 100 frames. Beyond 30 units the counters
  // hold their values.
  for (float& c : counters) c += counterIncrement;
  verts::throb(restVertices, newVertices, counters, divisionNum, counterMin, counterMax);
  verts::writeBack(*mesh, newVertices);
}

void Clock::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  if (CameraControl* rig = camControl.get()) {
    if (auto* input = rig->getComponent<Input_script>()) input->Zero_RecallMeter();
    rig->Set_Perspective_True(true);
  }
  if (clockToDream_sound) {
    // Stopping first makes a second entry start the chime from its beginning.
    clockToDream_sound->stop();
    clockToDream_sound->play();
  }
}
