#pragma once
// One node of a recursive tree of tubes. Late in its growth the node hands its tip to its child
// nodes one step after another; each then grows a slightly thicker, flatter branch of its own.
// Child nodes sit at their parent's origin and start disabled: enabling one starts it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/TubeRenderer.h"

class Tree_child : public tv::Behaviour {
 public:
  tv::Vec3 startPos{0};
  float startRadius = 1;
  float randSize = 20;
  float heighRand = 0;
  std::vector<tv::Ref<Tree_child>> children_scripts;  // replaced on waking

  void awake() override;
  void start() override;
  tv::Routine Grow_Incrementally();

  int branchesStarted() const { return branchCount; }

 private:
  tv::TubeRenderer* tr = nullptr;
  int vertexCount = 100;
  int branchCount = 0;
  float endRadius = 1;
  float perlinIncrement = 0.1f;
  float stepInterval = 0.03f;
  tv::Random rng;  // seeded once from the engine's source
};
