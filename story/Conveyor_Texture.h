#pragma once
// A belt surface whose texture scrolls; at the end of the intro's hold its parts are knocked to
// odd angles.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class Material;
}

class Conveyor_Texture : public tv::Behaviour {
 public:
  std::shared_ptr<tv::Material> mat;  // unset: the renderer's own material
  float offsetY = 0;
  float speed = 4;

  void start() override;
  void update() override;
  void Randomize_Angles();
};
