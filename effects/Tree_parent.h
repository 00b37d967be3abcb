#pragma once
// A tree of tubes: a trunk in child 0 and up to five branches in the next children, every growth
// run by this one component so the branch limit is shared.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/TubeRenderer.h"

class Tree_parent : public tv::Behaviour {
 public:
  void awake() override;
  void start() override;
  // Starts the growth of tube `branchCount` from `startPosition`, thinning from `startRadius`
  // toward `endRadius`.
  void Grow_Incrementally(int branchCount, float startRadius, float endRadius, tv::Vec3 startPosition);

  int branchesStarted() const { return branchCount; }

 private:
  tv::Routine growth(int b, float R, float r, tv::Vec3 s);

  std::vector<tv::TubeRenderer*> tr;
  int vertexCount = 100;
  int branchCount = 0;
  // The tree's own draws: seeded once from the engine's source, so a seeded run repeats and
  // nobody else's random values move.
  tv::Random rng;
};
