#pragma once
// Keeps a reflection probe at the camera mirrored in the floor plane y = 0.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ReflectionProbe_script : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> mainCam;
};
