#pragma once
// A tapering tube threaded through a chain of joint objects (a limb or spine), redrawn every
// frame with each point drifting slowly around its own random offset.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TubeRenderer.h"

class tube_bodyPart : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> joints;
  tv::Color color = tv::Color::white();

  void start() override;
  void update() override;

 private:
  tv::TubeRenderer* tr = nullptr;
  bool ready = false;
  int jointMultiplier = 5;
  float radius = 0.2f;
  float offsetRadius = 2;
  std::vector<tv::Vec3> randomOffset;
  std::vector<tv::Vec3> randomRandomOffset;
  std::vector<float> angles;
};
