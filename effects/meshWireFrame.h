#pragma once
// A line drawing that traces its mesh's vertices in list order, each repeated meshIncrease
// times, flickering where the noise strikes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class LineRenderer;
class MeshFilter;
}  // namespace tv

class meshWireFrame : public tv::Behaviour {
 public:
  int meshIncrease = 1;
  float lineSize = 1;
  float noiseSize = 0;
  float noiseChance = 0;

  void start() override;
  void update() override;

 private:
  tv::LineRenderer* lr = nullptr;
  tv::MeshFilter* mf = nullptr;
  int count = 0;
};
