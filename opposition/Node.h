#pragma once
// One cell of the grid path finder. Costs stay on the node between searches; a search overwrites
// them as it reaches the node.
#include "engine/core/Math.h"

struct Node {
  bool walkable = true;
  tv::Vec3 worldPosition{0};
  int gridX = 0, gridY = 0;
  int gCost = 0, hCost = 0;
  int heapIndex = -1;
  Node* parent = nullptr;
  // The search that closed the node (0: none yet): the closed set without clearing every cell.
  unsigned closedIn = 0;

  int fCost() const { return gCost + hCost; }
  // Positive when this node ranks above the other: lower fCost, then lower hCost.
  int CompareTo(const Node& other) const {
    if (fCost() != other.fCost()) return fCost() < other.fCost() ? 1 : -1;
    if (hCost != other.hCost) return hCost < other.hCost ? 1 : -1;
    return 0;
  }
};
