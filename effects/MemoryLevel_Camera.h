#pragma once
// The breathing fisheye of the memory levels: both strengths swell and ease on their own phase.
#include "engine/core/Component.h"
#include "engine/render/ImageEffects.h"

class MemoryLevel_Camera : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  tv::FisheyeEffect* fishEye_comp = nullptr;
  float x = 0, y = 0;
};
