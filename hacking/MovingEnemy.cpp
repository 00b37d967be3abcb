/*
 * Builds a square group of blocks, walks it over the board's lattice and decides whether it has
 * caught the player. Block colour is shared state: AnimateBlocks and chooseColor write it, and
 * Check_PlayerDead reads it as the hit test. Positions are compared with cell positions, so the
 * group has to stay on the lattice that block_gap_size describes.
 */
#include "hacking/MovingEnemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using Group = BlockStealth_parent_script::MovingEnemy;

namespace {
const tv::Color kRed{1, 0, 0, 1};
const tv::Color kClear{0, 0, 0, 0};

bool sameSpot(float a, float b) { return std::fabs(a - b) <= tv::kEpsilon; }
}  // namespace

Group::MovingEnemy(tv::Transform* parent, const std::vector<tv::Ref<tv::RectTransform>>& enemyRows_,
                   const std::vector<tv::Ref<tv::RectTransform>>& topRows, tv::Ref<tv::RectTransform> playerRect_,
                   tv::Ref<tv::RectTransform> sidegoal1_, tv::Ref<tv::RectTransform> sidegoal2_,
                   const std::vector<tv::Ref<tv::RectTransform>>& extraGoals_, tv::Vec2 cellSize,
                   std::shared_ptr<tv::Sprite> sprite)
    : playerRect(playerRect_),
      sidegoal1(sidegoal1_),
      sidegoal2(sidegoal2_),
      extraGoals(extraGoals_),
      engine_(parent ? &parent->gameObject()->engine() : tv::Engine::current()) {
  // Comes first because it sets boardSize_ and enemySize, which the block loop and InitPosition
  // need.
  SetUpColorInstruction(topRows);

  if (parent) {
    tv::Engine& e = *engine_;
    for (int i = 0; i < enemySize; ++i) {
      tv::GameObject* go = e.createObject("enemyBlock" + std::to_string(i), parent);
      auto* rt = go->addComponent<tv::RectTransform>();
      // Slightly under the two-cell step, so neighbours stay apart: a cell size of 10 gives blocks
      // 19 wide, 20 apart.
      rt->sizeDelta = cellSize * 1.9f;
      auto* img = go->addComponent<tv::Image>();
      img->color = kRed;
      img->sprite = sprite;
      img->raycastTarget = false;  // the board is played by swipes over it
      go->transform().setLocalScale(tv::Vec3(1));
      rects.emplace_back(rt);
      imageComps.emplace_back(img);
    }
  }

  block_gap_size = cellSize.x * 2;
  enemyRows = enemyRows_;
  // Needs the gap and the rows set just above; chooseColor then needs the positions set here. The
  // argument is the number of middle cells per column, the board without its top and bottom rows.
  InitPosition(boardSize_ - 2);
  chooseColor();
}

// Without an engine every draw is 0, which is below kRedThreshold, so all pattern colours come out
// clear.
float Group::RandomValue() { return engine_ ? engine_->random().value() : 0.0f; }

int Group::WholePart(float a, float b) {
  const float v = engine_ ? engine_->random().range(a, b) : a;
  return static_cast<int>(std::floor(v));
}

tv::Vec2 Group::CellPos(int index) const {
  if (index < 0 || index >= static_cast<int>(enemyRows.size())) return tv::Vec2(0);
  tv::RectTransform* rt = enemyRows[index].get();
  return rt ? rt->anchoredPosition() : tv::Vec2(0);
}

tv::Vec2 Group::CentrePosition() const {
  const int c = CentreIndex();
  if (c >= static_cast<int>(rects.size()) || !rects[c]) return tv::Vec2(0);
  return rects[c]->anchoredPosition();
}

void Group::SetUpColorInstruction(const std::vector<tv::Ref<tv::RectTransform>>& topRows) {
  boardSize_ = static_cast<int>(topRows.size());
  const int q = boardSize_ / 5;
  // R is kept odd so that the group has a centre block: 15 columns give q = 3 and R = 3, 20
  // columns give q = 4 and R = 5.
  enemySizeRoot = (q % 2 == 1) ? q : q + 1;
  enemySize = enemySizeRoot * enemySizeRoot;
  colorInstruction.assign(2 * enemySizeRoot, {kClear, kClear, kClear});
  for (auto& ring : colorInstruction)
    for (tv::Color& c : ring) c = RandomValue() > kRedThreshold ? kRed : kClear;
}

void Group::ResetStartEndPos(int rowCount) {
  const int count = static_cast<int>(enemyRows.size());
  if (count == 0 || rowCount <= 0) return;
  // enemyRows runs column by column, so the first rowCount entries are the left column and the
  // last are the right. With 15 columns of 13 cells, left draws from 0 to 12 and right from 182 to
  // 194.
  const tv::Vec2 left = CellPos(std::clamp(WholePart(0, static_cast<float>(rowCount - 1)), 0, count - 1));
  const tv::Vec2 right =
      CellPos(std::clamp(WholePart(static_cast<float>(count - rowCount), static_cast<float>(count - 1)), 0, count - 1));
  if (RandomValue() >= 0.5f) {
    startPos = left;
    endPos = right;
  } else {
    startPos = right;
    endPos = left;
  }
}

void Group::InitPosition(int rowCount) {
  ResetStartEndPos(rowCount);
  const int count = static_cast<int>(enemyRows.size());
  if (count == 0) return;
  // The group starts around a random cell, not at startPos; as moveTowardsEnd begins false, Move
  // first walks it to startPos.
  const tv::Vec2 centre = CellPos(std::clamp(WholePart(0, static_cast<float>(count - 1)), 0, count - 1));
  const int h = enemySizeRoot / 2;
  for (int a = -h; a <= h; ++a)
    for (int b = -h; b <= h; ++b) {
      const int i = (a + h) * enemySizeRoot + (b + h);
      if (i < static_cast<int>(rects.size()) && rects[i])
        rects[i]->setAnchoredPosition(centre + tv::Vec2(a * block_gap_size, b * block_gap_size));
    }
}

int Group::MiddleCellAt(const tv::Vec2& pos) const {
  // The cells lie on a regular lattice, so the candidate is found by arithmetic and then
  // checked exactly, instead of comparing against every middle cell.
  const int perColumn = boardSize_ - 2;
  if (perColumn <= 0 || block_gap_size <= 0 || enemyRows.empty()) return -1;
  const tv::Vec2 firstCell = CellPos(0);  // column 0, row 1
  // Rounds to the nearest column and row. With 13 cells per column, column 2 and row 3 give index
  // 2 x 13 + 3 = 29; the comparison at the end rejects a position that only lies near that cell.
  const int column = static_cast<int>(std::lround((pos.x - firstCell.x) / block_gap_size));
  const int row = static_cast<int>(std::lround((pos.y - firstCell.y) / block_gap_size));
  if (column < 0 || column >= boardSize_ || row < 0 || row >= perColumn) return -1;
  const int index = column * perColumn + row;
  if (index >= static_cast<int>(enemyRows.size()) || !enemyRows[index]) return -1;
  return tv::math::approxEqual(enemyRows[index]->anchoredPosition(), pos) ? index : -1;
}

void Group::chooseColor() {
  for (size_t i = 0; i < rects.size() && i < imageComps.size(); ++i) {
    if (!rects[i] || !imageComps[i]) continue;
    // This only clears blocks and never turns one red. AnimateBlocks paints blocks wherever they
    // stand, so those off the band stay hidden only if this runs after it.
    if (MiddleCellAt(rects[i]->anchoredPosition()) < 0) imageComps[i]->color = kClear;
  }
}

void Group::AnimateBlocks() {
  animCount += 1;
  if (animCount >= 3) animCount = 0;
  const int R = enemySizeRoot;
  const int n = std::min(rects.size(), imageComps.size());
  if (n == 0 || block_gap_size <= 0 || colorInstruction.empty()) return;
  const tv::Vec2 centre = CentrePosition();
  tv::Image* centreImg = CentreIndex() < n ? imageComps[CentreIndex()].get() : nullptr;

  for (int i = 0; i < n; ++i) {
    if (!rects[i] || !imageComps[i]) continue;
    const float d = glm::distance(rects[i]->anchoredPosition(), centre) / block_gap_size;
    // The ring is the whole part of the distance in steps: a block 2 across and 1 up is 2.24 away
    // and uses ring 2.
    const int ring = std::clamp(static_cast<int>(std::floor(d)), 0, static_cast<int>(colorInstruction.size()) - 1);
    imageComps[i]->color = colorInstruction[ring][animCount];
  }
  // Must come before the centre pass: with R = 1 all four corners are block 0, the centre itself,
  // which that pass turns red again.
  for (int corner : {0, R - 1, R * R - R, R * R - 1})
    if (corner >= 0 && corner < n && imageComps[corner]) imageComps[corner]->color = kClear;
  // The centre and its four edge neighbours always show.
  for (int i = 0; i < n; ++i) {
    if (!rects[i] || !imageComps[i]) continue;
    const float d = glm::distance(rects[i]->anchoredPosition(), centre) / block_gap_size;
    // Edge neighbours are 1 step away and diagonal ones 1.41, so 1.2 separates them. With R = 5
    // this leaves 5 blocks red, 4 corners clear and 16 following the pattern.
    if (d <= 1.2f) {
      imageComps[i]->color = kRed;
      if (centreImg) centreImg->color = kRed;
    }
  }
}

void Group::Move() {
  const tv::Vec2 c = CentrePosition();
  const tv::Vec2 target = moveTowardsEnd ? endPos : startPos;
  const float g = block_gap_size;
  // Each axis closes in by one cell on its own, so the path is diagonal first, then straight: a
  // target 14 columns and 4 rows away takes 4 diagonal steps and 10 level ones.
  const float dx = sameSpot(c.x, target.x) ? 0 : (c.x < target.x ? g : -g);
  const float dy = sameSpot(c.y, target.y) ? 0 : (c.y < target.y ? g : -g);
  // Tested before the step: at an end the step is zero, so the group rests a turn there.
  if (tv::math::approxEqual(c, startPos)) moveTowardsEnd = true;
  if (tv::math::approxEqual(c, endPos)) moveTowardsEnd = false;
  for (auto& r : rects)
    if (r) r->setAnchoredPosition(r->anchoredPosition() + tv::Vec2(dx, dy));
}

bool Group::Check_PlayerDead() {
  if (!playerRect) return false;
  const tv::Vec2 player = playerRect->anchoredPosition();
  for (size_t i = 0; i < rects.size() && i < imageComps.size(); ++i) {
    if (!rects[i] || !imageComps[i]) continue;
    // The colour must equal kRed exactly, so a clear block on the player's cell does not catch,
    // and any other shade of red would not either.
    if (tv::math::approxEqual(rects[i]->anchoredPosition(), player) && imageComps[i]->color == kRed) return true;
  }
  return false;
}
