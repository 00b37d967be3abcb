#pragma once
// A* over the grid's eight neighbours, one search at a time for the request queue. The search
// answers one frame after it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "opposition/Heap.h"
#include "opposition/Node.h"

class Grid;
class PathRequestManager;

class Pathfinding : public tv::Behaviour {
 public:
  tv::Ref<PathRequestManager> requestManager;
  tv::Ref<Grid> grid;

  void awake() override;
  // Switched off mid-search (its section went away), the search is dropped and answered as
  // failed, so the queue never waits for it; switched on, the queue goes on.
  void onDisable() override;
  void onEnable() override;
  void StartFindPath(tv::Vec3 startPos, tv::Vec3 targetPos);

  // The search itself, without the frame's wait: waypoints (start side first) and success.
  bool Search(const tv::Vec3& startPos, const tv::Vec3& targetPos, std::vector<tv::Vec3>& waypoints);
  static int GetDistance(const Node& nodeA, const Node& nodeB);
  // Target first through the parents up to (not including) the start, kept where the direction
  // changes, then reversed.
  static void RetracePath(const Node* startNode, const Node* endNode, std::vector<tv::Vec3>& waypoints);

 private:
  tv::Routine FindPath(tv::Vec3 startPos, tv::Vec3 targetPos);
  unsigned searches_ = 0;
  bool searching_ = false;
  Heap<Node*> openSet_;
};
