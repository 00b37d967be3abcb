#pragma once
// One enemy group of the grid mini-game: an R x R square of blocks that sweeps between a cell
// of the left column and one of the right column, a cell per player move, resting one turn at
// each end. Its outer rings blink red in a fixed random pattern; only blocks standing on the
// board's middle band show, and only a red one catches.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hacking/BlockStealth_parent_script.h"

namespace tv {
class Engine;
class Image;
class RectTransform;
class Transform;
struct Sprite;
}  // namespace tv

class BlockStealth_parent_script::MovingEnemy {
 public:
  static constexpr float kRedThreshold = 0.8f;  // a pattern colour is red when a draw exceeds this

  MovingEnemy(tv::Transform* parent, const std::vector<tv::Ref<tv::RectTransform>>& enemyRows,
              const std::vector<tv::Ref<tv::RectTransform>>& topRows, tv::Ref<tv::RectTransform> playerRect,
              tv::Ref<tv::RectTransform> sidegoal1, tv::Ref<tv::RectTransform> sidegoal2,
              const std::vector<tv::Ref<tv::RectTransform>>& extraGoals, tv::Vec2 cellSize,
              std::shared_ptr<tv::Sprite> sprite);

  int enemySizeRoot = 0;  // R
  int enemySize = 0;      // R x R
  // Column by column from the group's left edge, bottom up within a column; the centre block
  // is index R x R / 2.
  std::vector<tv::Ref<tv::RectTransform>> rects;
  std::vector<tv::Ref<tv::Image>> imageComps;
  float block_gap_size = 0;
  std::vector<tv::Ref<tv::RectTransform>> enemyRows;
  tv::Vec2 startPos{0}, endPos{0};
  bool moveTowardsEnd = false;
  // Ring by ring from the centre: the colour of each of the three blink frames.
  std::vector<std::array<tv::Color, 3>> colorInstruction;
  int animCount = 0;
  tv::Ref<tv::RectTransform> playerRect, sidegoal1, sidegoal2;
  std::vector<tv::Ref<tv::RectTransform>> extraGoals;

  void SetUpColorInstruction(const std::vector<tv::Ref<tv::RectTransform>>& topRows);
  void InitPosition(int rowCount);
  void ResetStartEndPos(int rowCount);
  // Blocks off the middle band go transparent.
  void chooseColor();
  void Move();
  void AnimateBlocks();
  bool Check_PlayerDead();

  int CentreIndex() const { return enemySize / 2; }
  tv::Vec2 CentrePosition() const;

 private:
  // The middle cell at a position, or -1 when none stands exactly there.
  int MiddleCellAt(const tv::Vec2& pos) const;
  int WholePart(float a, float b);
  float RandomValue();
  tv::Vec2 CellPos(int index) const;

  int boardSize_ = 0;             // N
  tv::Engine* engine_ = nullptr;  // the world the blocks live in (outlives the group)
};
