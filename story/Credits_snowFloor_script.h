#pragma once
// The credits floor: white while time runs, black within half a second whenever it stands still.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Material;
class MeshRenderer;
}  // namespace tv

class Credits_snowFloor_script : public tv::Behaviour {
 public:
  std::shared_ptr<tv::Material> mat;
  tv::Ref<tv::MeshRenderer> mr;
  float colorVal = 1;

  void awake() override;
  void update() override;
};
