#pragma once
// The airport's follow camera: a held pointer (after its first three frames) taps the floor to
// steer the character; a pinch, the scroll wheel and the scene's own zoom set how far away the
// camera follows, within [50, 150].
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Camera;
class NavMeshAgent;
}  // namespace tv

class Cam_input_HK : public tv::Behaviour {
 public:
  static constexpr float kNear = 50, kFar = 150;

  tv::Ref<tv::NavMeshAgent> playerNavMesh;
  tv::Ref<tv::GameObject> player;
  tv::Vec3 camPosOffset{0};
  float distance = 0;
  tv::Vec3 customOffset{0};
  int layerMaks = 256;
  int multiTouchFrameCount = 0;
  int singleTouchFrameCount = 0;
  tv::Vec2 touch0{0}, touch1{0};
  float prevTouchDistance = 0, currentTouchDistance = 0, zoomSpeed = 0;
  tv::Ref<tv::Camera> cam;

  void MultitouchZoom();

  void start() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;
};
