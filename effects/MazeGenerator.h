#pragma once
// A jittered grid of wall copies, held still until the 500th physics step, then set free to
// fall and tumble (only walls with a rigid body: the level's own walls have none).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MazeGenerator : public tv::Behaviour {
 public:
  static constexpr int kFreeAt = 500;
  tv::Ref<tv::GameObject> wall;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, xSpace = 1, ySpace = 1;
  int counter = 0;

  void start() override;
  void fixedUpdate() override;
  void GenerateMaze();

  int wallCount() const { return made; }

 private:
  int made = 0;
};
