#pragma once
// A figure whose veins glow outward from a moving point ("_RadiatePos" of its vein material).
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class Material;
}

class BabyMama_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> breast_transform;
  std::shared_ptr<tv::Material> veinMat;

  void update() override;
};
