#pragma once
// A custom level as the editor grid holds it: five lists of cell positions (obstacles, terminals,
// robots, drone patrol points in pairs, turrets) and the turrets' facings in degrees. The grid,
// the level text and the endless generator all work on this; nothing here knows about objects.
//
// Positions are the cells' stored floats and are compared exactly: a position read back from
// the text is the same float the grid wrote, never one recomputed from a transform.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class LevelLayout {
 public:
  // The grid: 13 by 13 cells 2 apart, x and z in -12..12, at height 0.8.
  static constexpr int kBlockSize = 24;
  static constexpr float kBoxSize = kBlockSize / 12.0f;
  static constexpr int kBlocksPerRow = 13;
  static constexpr int kCellCount = kBlocksPerRow * kBlocksPerRow;
  static constexpr float kCellHeight = 0.8f;
  // No list holds more entries than the grid has cells.
  static constexpr size_t kMaxEntries = kCellCount;

  enum class Kind { Obstacle, Terminal, Robot, Drone, Turret, None };

  std::vector<tv::Vec3> obstacles, terminals, robots, drones, turrets;
  std::vector<float> angles;  // turret i faces angles[i], as drawn (unsnapped)

  // The mode button's name ("Obstacle" ... "Turret"); None for any other name.
  static Kind KindOf(const std::string& mode);
  // The label a cell of that kind shows ("O", "T", "R", "D", "t"; "-" for None).
  static const char* Letter(Kind k);
  // Cell i in grid order: x is the outer loop, z the inner, both from -12 upward.
  static tv::Vec3 CellPosition(int index);
  // The cell at p, or -1 when p is not exactly a cell position.
  static int CellIndex(const tv::Vec3& p);
  // Nearest multiple of 90, halves to even (45 -> 0, 135 -> 180), kept in floats.
  static float SnapAngle(float degrees);
  // Exact equality of every component.
  static bool Same(const tv::Vec3& a, const tv::Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

  std::vector<tv::Vec3>& List(Kind k);
  const std::vector<tv::Vec3>& List(Kind k) const;
  bool Occupied(const tv::Vec3& p) const;
  bool Empty() const;

  // Records p in the kind's list unless some list already holds it, or the kind is None (a
  // turret also gets no facing here: the drag sets it on release). True when it was recorded.
  bool Place(Kind k, const tv::Vec3& p);

  struct Erased {
    bool changed = false;
    std::optional<tv::Vec3> partner;  // the other end of an erased drone pair
    int turretIndex = -1;             // the erased turret's index, -1 when none
  };
  // Clears whatever p holds. A drone point takes its partner with it (points 2k and 2k+1 pair),
  // so later pairs keep their alignment; a turret takes its facing.
  Erased Erase(const tv::Vec3& p);

  // Facings padded with 0 or cut so that every turret has exactly one.
  void FitAngles();
  void Clear();

  bool operator==(const LevelLayout& o) const;
};
