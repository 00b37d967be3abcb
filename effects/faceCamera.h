#pragma once
// Keeps its object turned toward the main camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class faceCamera : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> cam;
};
