/*
 * Drives a camera in two modes: sliding along z by touch count, then trailing the player's agent.
 * startWalk makes the one-way switch when z reaches kRailEnd, and from then on touches are
 * ignored.
 */
#include "story/HK_camera_tracking.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "story/girl_playerScript.h"

TOVIKA_COMPONENT(HK_camera_tracking) {
  r.field("z", &HK_camera_tracking::z);
  r.field("movementScale", &HK_camera_tracking::movementScale);
  r.field("playerAgent", &HK_camera_tracking::playerAgent);
  r.field("playerObst", &HK_camera_tracking::playerObst);
  r.field("girl_script", &HK_camera_tracking::girl_script);
}

void HK_camera_tracking::update() {
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  tv::Transform* t = transform();
  if (followPlayerCam) {
    // Covers a fraction dt of the remaining distance each frame, about 1.7 percent at 60 frames a
    // second, so the camera trails softly behind.
    if (playerAgent) t->setPosition(tv::math::lerp(t->position(), playerAgent->transform()->position() - offset, dt));
    return;
  }
  const int touches = e.service<tv::Input>() ? e.service<tv::Input>()->touchCount() : 0;
  if (touches == 1) z -= dt * movementScale;
  if (touches == 2) z += dt * movementScale;
  z = tv::math::clamp(z, kRailStart, kRailEnd);
  t->setPosition(tv::Vec3(0, 22.4f, z));
  // The exact comparison works because the clamp returns kRailEnd itself once z gets there or
  // beyond.
  if (z == kRailEnd) startWalk();
}

void HK_camera_tracking::startWalk() {
  if (playerObst) playerObst->setEnabled(false);
  if (playerAgent) playerAgent->setEnabled(true);
  if (girl_script) girl_script->setEnabled(true);
  // The destination is given only after the agent has been enabled above.
  if (playerAgent) playerAgent->setDestination(tv::Vec3(0, 0, -270));
  followPlayerCam = true;
  // Measured at the moment of the switch, so the follow target starts out equal to the camera's
  // present position and the view does not jump.
  offset = (playerAgent ? playerAgent->transform()->position() : tv::Vec3(0)) - transform()->position();
}
