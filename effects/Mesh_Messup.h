#pragma once
// Furniture that starts torn apart and pulls itself together as the avatar comes near along the
// level's x axis; once passed, or while far away, it keeps its last shape.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Mesh;
}

class Mesh_Messup : public tv::Behaviour {
 public:
  float messUp_Amount = 0;  // recomputed every frame

  void start() override;
  void update() override;
  void MessUp(float amount);

 private:
  tv::Routine loop();

  tv::Mesh* mesh = nullptr;
  std::vector<tv::Vec3> vertices;  // as modelled
  std::vector<tv::Vec3> noise;     // of each modelled vertex, worked out once
  std::vector<tv::Vec3> newVertices;
  tv::Ref<tv::GameObject> playerObj;
  float distance = 100;
};
