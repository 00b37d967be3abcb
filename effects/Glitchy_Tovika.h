#pragma once
// A character rig whose bones drift apart a little more every frame. The rig is the subtree of
// the first child of the first child of the first child; without it the figure stays whole.
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"

class Glitchy_Tovika : public tv::Behaviour {
 public:
  float multiplier = 1;

  void start() override;
  void update() override;

 private:
  std::vector<tv::Transform*> allBones;
  decor::IdleNotice idle;
};
