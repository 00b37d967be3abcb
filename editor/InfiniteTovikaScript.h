#pragma once
// The endless scene's figure: each frame every limb twitches to a fresh random angle.
#include <vector>

#include "engine/core/Component.h"

class InfiniteTovikaScript : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> jerkingLimbs;
  void update() override;
};
