#pragma once
// The fingers of a giant hand: every joint of the model waves about its local z around its rest
// pose, each at its own wandering pace.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class giantHand_script : public tv::Behaviour {
 public:
  float rangeOfMotion = 20;  // degrees

  std::vector<tv::Transform*> allChildren_transform;
  std::vector<tv::Vec3> jointAngles_orig;
  std::vector<tv::Vec3> angle_xyz;  // phases, radians; z drives the wave

  void start() override;
  void update() override;
};
