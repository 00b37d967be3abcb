/*
 * Answers one path request at a time from the manager beside it. StartFindPath launches the
 * FindPath routine, which runs Search in one go, waits a frame and reports through
 * FinishedProcessingPath. Search expands nodes from the open heap and leaves parent links, which
 * RetracePath turns into waypoints. searching_ tells onDisable whether an answer is still owed.
 */
#include "opposition/Pathfinding.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/Grid.h"
#include "opposition/PathRequestManager.h"

TOVIKA_COMPONENT(Pathfinding) {}

void Pathfinding::awake() {
  requestManager = getComponent<PathRequestManager>();
  grid = getComponent<Grid>();
}

void Pathfinding::StartFindPath(tv::Vec3 startPos, tv::Vec3 targetPos) {
  searching_ = true;
  startRoutine(FindPath(startPos, targetPos));
}

void Pathfinding::onDisable() {
  if (!searching_) return;
  searching_ = false;
  // Stopped before the answer goes out, so FindPath cannot resume and answer the same request
  // twice.
  stopAllRoutines();
  if (PathRequestManager* m = requestManager.get()) m->FinishedProcessingPath({}, false);
}

void Pathfinding::onEnable() {
  if (PathRequestManager* m = requestManager.get()) m->TryProcessNext();
}

tv::Routine Pathfinding::FindPath(tv::Vec3 startPos, tv::Vec3 targetPos) {
  std::vector<tv::Vec3> waypoints;
  bool success = Search(startPos, targetPos, waypoints);
  co_await tv::wait::nextFrame();
  if (!success) waypoints.clear();
  // Must be cleared before the report: FinishedProcessingPath may start the next search at once,
  // which sets the flag again. The waypoints belong to this routine, so a callback that needs them
  // later has to copy them.
  searching_ = false;
  if (PathRequestManager* m = requestManager.get()) m->FinishedProcessingPath(waypoints, success);
}

bool Pathfinding::Search(const tv::Vec3& startPos, const tv::Vec3& targetPos, std::vector<tv::Vec3>& waypoints) {
  waypoints.clear();
  Grid* g = grid.get();
  if (!g || g->empty()) return false;
  Node* startNode = g->NodeFromWorldPoint(startPos);
  Node* targetNode = g->NodeFromWorldPoint(targetPos);
  if (!startNode || !targetNode || !startNode->walkable || !targetNode->walkable) return false;

  // A fresh number for each search makes every older closedIn mark stale without touching the
  // grid.
  const unsigned id = ++searches_;
  Heap<Node*>& openSet = openSet_;
  openSet.Reset(g->MaxSize());
  openSet.Add(startNode);
  bool success = false;
  while (openSet.Count() > 0) {
    Node* current = openSet.RemoveFirst();
    current->closedIn = id;
    if (current == targetNode) {
      success = true;
      break;
    }
    // The grid's eight neighbours, in GetNeighbours' order, without building the list.
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = current->gridX + dx;
      if (x < 0 || x >= g->gridSizeX) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        const int y = current->gridY + dy;
        if ((dx == 0 && dy == 0) || y < 0 || y >= g->gridSizeY) continue;
        Node* neighbour = g->at(x, y);
        if (!neighbour->walkable || neighbour->closedIn == id) continue;
        const int cost = current->gCost + GetDistance(*current, *neighbour);
        const bool open = openSet.Contains(neighbour);
        // A node not in the open set may hold a gCost from an earlier search, so it is overwritten
        // whatever its value. Costs are set before the heap call because sorting compares them.
        if (cost < neighbour->gCost || !open) {
          neighbour->gCost = cost;
          neighbour->hCost = GetDistance(*neighbour, *targetNode);
          neighbour->parent = current;
          if (!open)
            openSet.Add(neighbour);
          else
            openSet.UpdateItem(neighbour);
        }
      }
    }
  }
  if (success) RetracePath(startNode, targetNode, waypoints);
  return success;
}

int Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
  int dx = std::abs(nodeA.gridX - nodeB.gridX), dy = std::abs(nodeA.gridY - nodeB.gridY);
  // A straight step costs 10 and a diagonal 14, about 10 times the root of 2. For 5 cells by 2
  // that is two diagonals and three straights: 28 + 30 = 58.
  return dx > dy ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
}

void Pathfinding::RetracePath(const Node* startNode, const Node* endNode, std::vector<tv::Vec3>& waypoints) {
  waypoints.clear();
  std::vector<const Node*> path;
  for (const Node* n = endNode; n && n != startNode; n = n->parent) path.push_back(n);
  int prevX = 0, prevY = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    int dx = path[i - 1]->gridX - path[i]->gridX, dy = path[i - 1]->gridY - path[i]->gridY;
    // The first step always differs from (0, 0), so the cell before the target is always kept. A
    // straight run from (0, 0) to (3, 0) gives just (2, 0). A target beside the start, or the
    // start itself, gives an empty list although the search succeeded.
    if (dx != prevX || dy != prevY) waypoints.push_back(path[i]->worldPosition);
    prevX = dx;
    prevY = dy;
  }
  std::reverse(waypoints.begin(), waypoints.end());
}
