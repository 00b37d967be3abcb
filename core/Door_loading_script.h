#pragma once
// A camera-zoom transition: both cameras' field of view closes from 180 to 0 over 7 s, then the
// scene stored in "SelectedLevel" loads.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Camera;
}

class Door_loading_script : public tv::Behaviour {
 public:
  static constexpr float kDuration = 7;  // scaled seconds

  tv::Ref<tv::Camera> sceneCam, renderCam;
  float fov = 0;  // progress 0..1

  void update() override;

 private:
  bool loading_ = false;
};
