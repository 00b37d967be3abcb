#pragma once
// A line that grows one point a frame along smooth noise across the ground, never straying
// more than `Threshold` sideways, then collapses onto its start and grows again.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

class Procedural_GrowingLine : public tv::Behaviour {
 public:
  static constexpr int vertexCount = 320;
  float randSize = 1;
  float heightRand = 0.1f;
  float speed = 0.05f;
  float Threshold = 5;

  void start() override;
  void update() override;
  void SetVertex();

  int tip() const { return currentVertex; }
  const tv::Vec3& vertex(int i) const { return vertices[static_cast<size_t>(i)]; }

 private:
  tv::LineRenderer* lr = nullptr;
  std::array<tv::Vec3, vertexCount> vertices{};
  int currentVertex = 1;
  float perlinX = 0, perlinY = 0;
};
