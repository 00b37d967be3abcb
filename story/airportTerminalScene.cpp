/*
 * Sends the character to its target once at start, then watches for two fingers on the screen to
 * begin the zoom.
 */
#include "story/airportTerminalScene.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "story/Cam_input_HK.h"

TOVIKA_COMPONENT(airportTerminalScene) {
  r.field("playerNavMesh", &airportTerminalScene::playerNavMesh);
  r.field("playerTarget", &airportTerminalScene::playerTarget);
}

void airportTerminalScene::start() {
  if (playerNavMesh && playerTarget) playerNavMesh->setDestination(playerTarget->transform().position());
  camHK = getComponent<Cam_input_HK>();
}

void airportTerminalScene::update() {
  tv::Input* in = engine().service<tv::Input>();
  if (in && in->touchCount() == 2) zoom = true;
  // zoom is never set back here, so lifting the fingers does not stop it; at 60 frames a second
  // each frame takes off about 0.33.
  if (zoom && camHK) camHK->distance -= 20 * engine().time().deltaTime();
}
