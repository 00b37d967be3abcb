#pragma once
// A caption of a terminal's canvas that grows when the camera leaves the avatar for the overview.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CameraControl;

class Terminal_Canvas_Elements : public tv::Behaviour {
 public:
  static inline float speedMultiplier = 3;
  tv::Vec3 origScale{1}, zoomedScale{3};
  tv::Vec3 origPos{0}, zoomedPos{0, 0.5f, 0};
  tv::Ref<CameraControl> camControl;

  void start() override;
  void update() override;
};
