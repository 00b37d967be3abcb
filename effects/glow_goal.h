#pragma once
// A goal marker whose glow texture streams upward.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class glow_goal : public tv::Behaviour {
 public:
  std::shared_ptr<tv::Material> mat;

  void start() override;
  void update() override;

 private:
  tv::MeshRenderer* mr = nullptr;
  float x = 0, y = 0;
};
