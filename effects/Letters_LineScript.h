#pragma once
// One corner node of a line-drawn letter: it draws a bent stroke from its previous neighbour
// through itself to its next one, jittered anew every 1 to 10 frames so the letter shimmers.
#include <array>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

class Letter_Line_Parent;

class Letters_LineScript : public tv::Behaviour {
 public:
  std::array<tv::Ref<tv::GameObject>, 2> connectedNodes;  // previous, next

  void start() override;
  void update() override;
  void Randomize();

 private:
  Letter_Line_Parent* line_parent = nullptr;
  tv::LineRenderer* lr = nullptr;
  int vertexCount = 4;
  std::array<tv::Vec3, 2> nodePositions_orig{}, nodePositions_new{};
  std::array<tv::Vec3, 4> points{};
  float randomAmount = 0.05f;
  int resetCounter = 0;
  int counterThreshold = 100;
  decor::IdleNotice idle;
};
