#pragma once
// A gravestone that throbs in and out: every divisionNum-th vertex scaled by noise each frame,
// with now and then a frame of the stone as modelled.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Mesh;
class MeshFilter;
}  // namespace tv

class graveStone_WEIRDNESS : public tv::Behaviour {
 public:
  float counterIncrement = 0.01f;
  float counterMin = 0.9f;
  float counterMax = 1.1f;
  int divisionNum = 1;

  void start() override;
  void update() override;

 private:
  std::shared_ptr<tv::Mesh> mesh;  // the component's own copy
  tv::MeshFilter* mf = nullptr;
  std::vector<tv::Vec3> origVertices;
  std::vector<tv::Vec3> newVertices;
  std::vector<float> counterNums;
};
