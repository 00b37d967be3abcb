/*
 * Divides a rectangle of floor into nodes and marks each one walkable or blocked by a physics
 * sphere check. CreateGrid must run before the lookups, which awake sees to, and a size that holds
 * no node leaves the grid empty. Lookups hand out pointers into the grid's own storage, so
 * pointers taken before another CreateGrid must not be used after it. Grid y runs along world z
 * throughout.
 */
#include "opposition/Grid.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Grid) {
  r.field("gridWorldSize", &Grid::gridWorldSize);
  r.field("nodeRadius", &Grid::nodeRadius);
  r.field("unwalkableMask", &Grid::unwalkableMask);
  r.field("displayGridGizmos", &Grid::displayGridGizmos);
}

void Grid::CreateGrid() {
  nodeDiameter = nodeRadius * 2;
  gridSizeX = gridSizeY = 0;
  grid_.clear();
  // Zero, negative, infinite or NaN sizes must be stopped before the division and the conversion
  // to int.
  const bool usable = std::isfinite(nodeDiameter) && nodeDiameter > 0 && std::isfinite(gridWorldSize.x) &&
                      std::isfinite(gridWorldSize.y) && gridWorldSize.x > 0 && gridWorldSize.y > 0;
  if (usable) {
    // The count is rounded to whole nodes: an extent of 10.3 with radius 0.5 gives 10.
    gridSizeX = tv::math::roundToInt(gridWorldSize.x / nodeDiameter);
    gridSizeY = tv::math::roundToInt(gridWorldSize.y / nodeDiameter);
  }
  if (gridSizeX <= 0 || gridSizeY <= 0) {
    // Both counts go to zero even if one was valid, so MaxSize and empty agree with the cleared
    // storage.
    gridSizeX = gridSizeY = 0;
    if (!warned_)
      engine().log().warn("Grid on " + gameObject()->name + ": size " + std::to_string(gridWorldSize.x) + " x " +
                          std::to_string(gridWorldSize.y) + " with node radius " + std::to_string(nodeRadius) +
                          " holds no node; every path request fails");
    warned_ = true;
    return;
  }
  grid_.resize(static_cast<size_t>(gridSizeX) * static_cast<size_t>(gridSizeY));
  tv::Physics* physics = engine().service<tv::Physics>();
  if (!physics && unwalkableMask != 0)
    engine().log().warn("Grid on " + gameObject()->name +
                        ": no physics to find obstacles with, every cell is walkable");
  // The corner lies half the extent from the centre, and nodes sit a radius inside their cells.
  // For a grid at the origin with extent 10 and radius 0.5, the corner is at -5 and the node
  // centres run from -4.5 to 4.5.
  const tv::Vec3 bottomLeft =
      transform()->position() - tv::kVec3Right * (gridWorldSize.x / 2) - tv::kVec3Forward * (gridWorldSize.y / 2);
  for (int x = 0; x < gridSizeX; ++x)
    for (int y = 0; y < gridSizeY; ++y) {
      Node* n = at(x, y);
      *n = Node{};
      n->gridX = x;
      n->gridY = y;
      n->worldPosition = bottomLeft + tv::kVec3Right * (static_cast<float>(x) * nodeDiameter + nodeRadius) +
                         tv::kVec3Forward * (static_cast<float>(y) * nodeDiameter + nodeRadius);
      // A zero mask skips the query and leaves every node walkable.
      n->walkable =
          !(physics && unwalkableMask != 0 && physics->checkSphere(n->worldPosition, nodeRadius, unwalkableMask));
    }
}

Node* Grid::NodeFromWorldPoint(const tv::Vec3& worldPosition) {
  if (empty()) return nullptr;
  // Relative to the grid's own position, so a grid away from the origin answers for its cells.
  const tv::Vec3 local = worldPosition - transform()->position();
  // Height is ignored. With extent 10 and ten nodes, local -5 gives index 0 and local 5 gives
  // index 9; points beyond the edges clamp to those.
  float percentX = tv::math::clamp01((local.x + gridWorldSize.x / 2) / gridWorldSize.x);
  float percentY = tv::math::clamp01((local.z + gridWorldSize.y / 2) / gridWorldSize.y);
  // A NaN coordinate can pass through the clamp, so it is replaced before it is turned into an
  // index.
  if (!std::isfinite(percentX)) percentX = 0;
  if (!std::isfinite(percentY)) percentY = 0;
  int x = tv::math::roundToInt(static_cast<float>(gridSizeX - 1) * percentX);
  int y = tv::math::roundToInt(static_cast<float>(gridSizeY - 1) * percentY);
  return at(x, y);
}

void Grid::GetNeighbours(const Node& node, std::vector<Node*>& out) {
  // The caller's vector is emptied and refilled. An inner node yields eight neighbours in a grid
  // at least three wide each way, while a corner yields three.
  out.clear();
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      int x = node.gridX + dx, y = node.gridY + dy;
      if (x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY) out.push_back(at(x, y));
    }
}
