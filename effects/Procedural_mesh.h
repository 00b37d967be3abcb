#pragma once
// The wall of a level room: its model has two door holes, and when the level starts the corners
// framing each hole move with their door (the room's children 1 and 2), wherever the designer
// put it. Then the wall is made solid: tag "Wall", layer 13 and a non-convex mesh collider.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Mesh;
class MeshFilter;
}  // namespace tv

class Procedural_mesh : public tv::Behaviour {
 public:
  std::vector<tv::Vec3> uniqueVertices;
  std::vector<std::vector<int>> uniqueIndices;
  tv::Ref<tv::GameObject> door1_obj;
  tv::Ref<tv::GameObject> door2_obj;

  void awake() override;
  void start() override;
  void CreateEditorPoints();
  void UpdateMeshPosition();

  // The hole frames of the two models, as indices into the distinct positions.
  static const std::vector<int>& frameIndices(const std::string& roomName, int door);

 private:
  bool canMove() const;

  tv::Mesh* mesh = nullptr;
  tv::MeshFilter* mesh_filter = nullptr;
  std::vector<tv::Vec3> vertices;
  std::vector<tv::Ref<tv::GameObject>> editorPoints;
  tv::Vec3 door1_position{0};
  tv::Vec3 door2_position{0};
  std::string parentName;
};
