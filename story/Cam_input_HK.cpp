/*
 * Trails the character from a fixed direction at a changing distance. start() splits the camera's
 * own position into a unit direction and a length; update() and the pinch change only the length,
 * lateUpdate() limits it, and fixedUpdate() eases the camera toward the point they describe.
 */
#include "story/Cam_input_HK.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Cam_input_HK) {
  r.field("playerNavMesh", &Cam_input_HK::playerNavMesh);
  r.field("customOffset", &Cam_input_HK::customOffset);
  r.field("layerMaks", &Cam_input_HK::layerMaks);
}

void Cam_input_HK::start() {
  if (playerNavMesh) player = playerNavMesh->gameObject();
  const tv::Vec3 p = transform()->position();
  // Measured from the world origin, not from the player: a camera placed at (0, 60, 80) gets
  // distance 100 and direction (0, 0.6, 0.8).
  distance = glm::length(p);
  camPosOffset = distance > 0 ? p / distance : tv::Vec3(0);
  cam = getComponent<tv::Camera>();
}

void Cam_input_HK::update() {
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  const float dt = e.time().deltaTime();
  if (in && in->touchCount() > 1) {
    // Zeroed ahead of the pointer test below, so during a pinch the count reaches 1 at most and no
    // destination is set.
    singleTouchFrameCount = 0;
    MultitouchZoom();
    ++multiTouchFrameCount;
  } else {
    multiTouchFrameCount = 0;
  }
  if (in && in->getMouseButton(0)) {
    ++singleTouchFrameCount;
    tv::Camera* main = tv::Camera::main(e);
    tv::Physics* physics = e.service<tv::Physics>();
    tv::RaycastHit hit;
    if (singleTouchFrameCount > 3 && main && physics && playerNavMesh &&
        physics->raycast(main->screenPointToRay(in->mousePosition()), 1000, static_cast<uint32_t>(layerMaks), hit) &&
        hit.gameObject && hit.gameObject->compareTag("Plane"))
      playerNavMesh->setDestination(hit.point);
  }
  // Just the sign of the wheel counts; a frame of 0.02 s moves the distance by 10.
  const float wheel = in ? in->getAxis("Mouse ScrollWheel") : 0;
  if (wheel > 0) distance += 500 * dt;
  if (wheel < 0) distance -= 500 * dt;
}

// Last in the frame, so whatever else zoomed this frame (the airport's own closing in) is held too.
void Cam_input_HK::lateUpdate() { distance = tv::math::clamp(distance, kNear, kFar); }

void Cam_input_HK::MultitouchZoom() {
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  if (!in || in->touchCount() < 2) return;
  const float w = cam && cam->pixelWidth() > 0 ? static_cast<float>(cam->pixelWidth()) : 1280.0f;
  const float h = cam && cam->pixelHeight() > 0 ? static_cast<float>(cam->pixelHeight()) : 720.0f;
  const tv::Vec2 a = in->touch(0).position, b = in->touch(1).position;
  // Screen fractions make the pinch independent of resolution: fingers spreading from 0.30 to 0.35
  // bring the camera 5 units closer.
  touch0 = tv::Vec2(a.x / w, a.y / h);
  touch1 = tv::Vec2(b.x / w, b.y / h);
  currentTouchDistance = glm::length(touch0 - touch1);
  zoomSpeed = currentTouchDistance - prevTouchDistance;
  // The first frames of a pinch only settle the fingers' distance; spreading them comes closer.
  if (multiTouchFrameCount > 5) distance += (currentTouchDistance - prevTouchDistance) * -100;
  // Stored in the settling frames too, so the first applied change compares neighbouring frames,
  // not an earlier pinch.
  prevTouchDistance = currentTouchDistance;
}

void Cam_input_HK::fixedUpdate() {
  if (!player) return;
  tv::Transform* t = transform();
  const float step = engine().time().fixedDeltaTime();
  t->setPosition(
      tv::math::lerp(t->position(), player->transform().position() + camPosOffset * distance + customOffset, 2 * step));
}
