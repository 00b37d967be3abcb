#pragma once
// The rail camera of the girl walk: one finger slides it back along the street, two toward its
// end; at the end the girl starts walking and the camera follows her.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace tv
class girl_playerScript;

class HK_camera_tracking : public tv::Behaviour {
 public:
  static constexpr float kRailStart = -150, kRailEnd = -14;

  float z = -50;
  float movementScale = 1;
  tv::Ref<tv::NavMeshAgent> playerAgent;
  tv::Ref<tv::NavMeshObstacle> playerObst;
  tv::Ref<girl_playerScript> girl_script;
  bool followPlayerCam = false;
  tv::Vec3 offset{0};

  void update() override;

 private:
  void startWalk();
};
