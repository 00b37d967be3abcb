#pragma once
// A mesh that shivers in a random walk every frame; a scene may make it melt from the top down
// or shrink to its origin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Mesh;
}

class Melt_script : public tv::Behaviour {
 public:
  float meltValue = 0.01f;
  float lowestPointOfMesh = 1000;
  float highestPointOfMesh = -1000;

  void start() override;
  void update() override { MessUp(); }
  void MessUp();
  void Melt();
  void Contract();

  float meltLevel() const { return meltPoint; }

 private:
  tv::Mesh* mesh = nullptr;
  std::vector<tv::Vec3> currentVertices;
  float meltPoint = 0;
  float lerpVal = 0;
};
