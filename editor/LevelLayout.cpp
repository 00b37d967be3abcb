/*
 * Holds the level's lists and converts between cell indices and positions. Edits go through Place,
 * which refuses a position any list already holds, and Erase, which also keeps drone pairs and
 * turret facings aligned with their lists. Positions are matched by exact float equality
 * throughout.
 */
#include "editor/LevelLayout.h"

#include <algorithm>
#include <cmath>

LevelLayout::Kind LevelLayout::KindOf(const std::string& mode) {
  if (mode == "Obstacle") return Kind::Obstacle;
  if (mode == "Terminal") return Kind::Terminal;
  if (mode == "Robot") return Kind::Robot;
  if (mode == "Drone") return Kind::Drone;
  if (mode == "Turret") return Kind::Turret;
  return Kind::None;
}

const char* LevelLayout::Letter(Kind k) {
  switch (k) {
    case Kind::Obstacle:
      return "O";
    case Kind::Terminal:
      return "T";
    case Kind::Robot:
      return "R";
    case Kind::Drone:
      return "D";
    case Kind::Turret:
      return "t";
    case Kind::None:
      break;
  }
  return "-";
}

tv::Vec3 LevelLayout::CellPosition(int index) {
  const float half = kBlockSize / 2.0f;
  // Index 14 is column 1, row 1, which gives (-10, 0.8, -10).
  const int column = index / kBlocksPerRow, row = index % kBlocksPerRow;
  return tv::Vec3(-half + kBoxSize * static_cast<float>(column), kCellHeight,
                  -half + kBoxSize * static_cast<float>(row));
}

int LevelLayout::CellIndex(const tv::Vec3& p) {
  if (p.y != kCellHeight) return -1;
  const float half = kBlockSize / 2.0f;
  const float cx = (p.x + half) / kBoxSize, cz = (p.z + half) / kBoxSize;
  // Written as a negated test so that NaN, which fails every comparison, is rejected before the
  // casts.
  if (!(cx >= 0 && cz >= 0 && cx < kBlocksPerRow && cz < kBlocksPerRow)) return -1;
  const int i = static_cast<int>(cx) * kBlocksPerRow + static_cast<int>(cz);
  // The casts round down, so a point between cells is caught here: x -9 gives column 1, whose x is
  // -10, and the result is -1.
  return Same(CellPosition(i), p) ? i : -1;
}

float LevelLayout::SnapAngle(float degrees) { return 90.0f * std::nearbyint(degrees / 90.0f); }

std::vector<tv::Vec3>& LevelLayout::List(Kind k) {
  switch (k) {
    case Kind::Terminal:
      return terminals;
    case Kind::Robot:
      return robots;
    case Kind::Drone:
      return drones;
    case Kind::Turret:
      return turrets;
    // None also lands on the obstacles, so a caller must rule it out first, as Place does.
    default:
      return obstacles;
  }
}

// The cast only shares the switch above; that function changes nothing itself.
const std::vector<tv::Vec3>& LevelLayout::List(Kind k) const { return const_cast<LevelLayout*>(this)->List(k); }

namespace {
int indexOf(const std::vector<tv::Vec3>& list, const tv::Vec3& p) {
  for (size_t i = 0; i < list.size(); ++i)
    if (LevelLayout::Same(list[i], p)) return static_cast<int>(i);
  return -1;
}
bool removeAll(std::vector<tv::Vec3>& list, const tv::Vec3& p) {
  const size_t before = list.size();
  std::erase_if(list, [&](const tv::Vec3& q) { return LevelLayout::Same(q, p); });
  return list.size() != before;
}
}  // namespace

bool LevelLayout::Occupied(const tv::Vec3& p) const {
  for (const auto* l : {&obstacles, &terminals, &robots, &drones, &turrets})
    if (indexOf(*l, p) >= 0) return true;
  return false;
}

bool LevelLayout::Empty() const {
  return obstacles.empty() && terminals.empty() && robots.empty() && drones.empty() && turrets.empty() &&
         angles.empty();
}

bool LevelLayout::Place(Kind k, const tv::Vec3& p) {
  if (k == Kind::None || Occupied(p)) return false;
  std::vector<tv::Vec3>& list = List(k);
  if (list.size() >= kMaxEntries) return false;
  list.push_back(p);
  return true;
}

LevelLayout::Erased LevelLayout::Erase(const tv::Vec3& p) {
  Erased out;
  for (auto* l : {&obstacles, &terminals, &robots})
    if (removeAll(*l, p)) out.changed = true;
  // A text may hold a point twice; each round takes one pair.
  for (int i = indexOf(drones, p); i >= 0; i = indexOf(drones, p)) {
    int partner = -1;
    // Index 3 pairs with 2, and 2 with 3. An even index at the very end has no partner and goes
    // alone.
    if (i % 2 == 1)
      partner = i - 1;
    else if (i + 1 < static_cast<int>(drones.size()))
      partner = i + 1;
    if (partner >= 0) out.partner = drones[partner];
    // Partners are adjacent, so one range from the lower index removes both. Taking out 2 and 3
    // moves 4 and 5 down to 2 and 3, still a pair.
    const int lo = partner >= 0 ? std::min(i, partner) : i;
    const int count = partner >= 0 ? 2 : 1;
    drones.erase(drones.begin() + lo, drones.begin() + lo + count);
    out.changed = true;
  }
  for (int i = indexOf(turrets, p); i >= 0; i = indexOf(turrets, p)) {
    // Keeps the first match, which is the turret's index before anything was erased.
    if (out.turretIndex < 0) out.turretIndex = i;
    turrets.erase(turrets.begin() + i);
    // A turret placed without a facing can leave the angles shorter than the turrets.
    if (i < static_cast<int>(angles.size())) angles.erase(angles.begin() + i);
    out.changed = true;
  }
  return out;
}

void LevelLayout::FitAngles() { angles.resize(turrets.size(), 0.0f); }

void LevelLayout::Clear() { *this = LevelLayout(); }

bool LevelLayout::operator==(const LevelLayout& o) const {
  auto same = [](const std::vector<tv::Vec3>& a, const std::vector<tv::Vec3>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), Same);
  };
  // Order counts: the same positions listed in another sequence compare as different.
  return same(obstacles, o.obstacles) && same(terminals, o.terminals) && same(robots, o.robots) &&
         same(drones, o.drones) && same(turrets, o.turrets) && angles == o.angles;
}
