#pragma once
// A loose skeleton placed somewhere on a ring around its parent, every bone tumbling slowly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RandomizeBoneRotation : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  std::vector<tv::Transform*> bones;
  std::vector<tv::Vec3> rotDir;
};
