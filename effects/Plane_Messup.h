#pragma once
// A floor plane that ripples in rings about its centre while the avatar is within 30 units, the
// rings growing denser every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Mesh;
}

class Plane_Messup : public tv::Behaviour {
 public:
  float messUp_Amount = 0.7f;

  void start() override;
  void update() override;
  void MessUp(float amount);

 private:
  tv::Routine loop();

  tv::Mesh* mesh = nullptr;
  std::vector<tv::Vec3> vertices;
  std::vector<tv::Vec3> newVertices;
  tv::Ref<tv::GameObject> playerObj;
  float sinVal = 0;
  float sinVal_increment = 0.01f;
  float distance = 100;
};
