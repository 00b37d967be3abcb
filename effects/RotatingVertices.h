#pragma once
// A mesh whose every third vertex swings through the origin and back along its own direction,
// the phases spread over the index; child 0 marks the point the swing leans from.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Mesh;
}

class RotatingVertices : public tv::Behaviour {
 public:
  float midPointScaleA = 0;
  float midPointScaleB = 0;
  tv::Vec3 meshMidPoint{0};

  void start() override;
  void update() override;
  void RotateVertexPositions();
  void MessUpUV();

 private:
  tv::Mesh* mesh = nullptr;
  std::vector<tv::Vec3> vertices;
  std::vector<tv::Vec3> newVertices;
  std::vector<float> vertexMagnitudes;
  std::vector<tv::Vec2> origUV;
  std::vector<tv::Vec2> newUV;
  std::vector<float> uvMagnitudes;
  std::vector<float> midPointScale;
  float angleX = 0;
};
