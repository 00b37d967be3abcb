#pragma once
// The path finder's square grid over the floor: nodes of diameter 2 x nodeRadius, blocked where a
// sphere of the node's radius touches a collider of `unwalkableMask`. Axis-aligned, centred on
// its object.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "opposition/Node.h"

class Grid : public tv::Behaviour {
 public:
  tv::Vec2 gridWorldSize{0, 0};  // extent along world x and world z
  float nodeRadius = 0.5f;
  uint32_t unwalkableMask = 0;
  bool displayGridGizmos = false;  // editor drawing only

  float nodeDiameter = 0;
  int gridSizeX = 0, gridSizeY = 0;

  void awake() override { CreateGrid(); }

  int MaxSize() const { return gridSizeX * gridSizeY; }
  bool empty() const { return MaxSize() <= 0; }
  // Lays the nodes out again (the obstacles moved, or the scene changed the size).
  void CreateGrid();
  // The node under a world point, clamped to the grid; null on an empty grid.
  Node* NodeFromWorldPoint(const tv::Vec3& worldPosition);
  // The up to eight cells around a node, diagonals too, in the search's order.
  void GetNeighbours(const Node& node, std::vector<Node*>& out);
  Node* at(int x, int y) {
    return &grid_[static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y)];
  }

 private:
  std::vector<Node> grid_;
  bool warned_ = false;
};
