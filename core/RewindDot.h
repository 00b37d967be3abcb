#pragma once
// Feeds real time to the rewind dot's shader, so it animates while time is stopped.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class Material;
}

class RewindDot : public tv::Behaviour {
 public:
  std::shared_ptr<tv::Material> mat;

  void update() override;
};
