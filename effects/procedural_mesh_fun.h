#pragma once
// A mesh with one handle object per distinct corner position: moving a handle moves every face
// corner there. A scene may shake the handles or put them back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Mesh;
}

class procedural_mesh_fun : public tv::Behaviour {
 public:
  std::vector<tv::Vec3> uniqueVertices;
  std::vector<std::vector<int>> uniqueIndices;
  tv::Vec3 meshScale{1};

  void awake() override;
  void start() override;
  void CreateEditorPoints();
  void UpdateMeshPosition();
  void RandomizePos();
  void ResetToOrigPos();

  const std::vector<tv::Ref<tv::GameObject>>& handles() const { return editorPoints; }

 private:
  void writeVertices();

  tv::Mesh* mesh = nullptr;
  std::vector<tv::Vec3> vertices;
  std::vector<tv::Ref<tv::GameObject>> editorPoints;
  std::vector<tv::Vec3> origPositions;  // the distinct positions as set up, for ResetToOrigPos
  float chaosAmount = 0.8f;
  float yChaosAmount = 0.001f;
};
