#pragma once
// A thick tube that rises from where it stands, thins as it climbs and, late in its growth, now
// and then grows a copy of itself from its tip.
#include "engine/core/Component.h"
#include "engine/render/TubeRenderer.h"

class Proc_tube : public tv::Behaviour {
 public:
  tv::Vec3 position{0};  // the tip, in world coordinates of the moment of set-up

  void start() override;
  tv::Routine Grow_Incrementally();

  int steps() const { return count; }
  float currentRadius() const { return radius; }

 private:
  void growStep();

  tv::TubeRenderer* tr = nullptr;
  float randSize = 20;
  float heighRand = 8;
  float perlinIncrement = 0.1f;
  float x = 0, y = 0, z = 0;
  int count = 0;
  float startingRadius = 0;
  float radius = 0;
};
