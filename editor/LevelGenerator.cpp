/*
 * Builds an endless level by drawing positions from a shrinking list of free cells. Generate draws
 * the counts first, then places terminals, turrets, robots, drones and obstacles in that order,
 * each step removing the cells it uses so later steps keep clear. Everything random comes from the
 * one generator passed in, so adding, removing or reordering draws changes the level a seed gives.
 */
#include "editor/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace {
using V = tv::Vec3;

// Ignores height, because turrets are placed at y 0 while cells lie at 0.8.
float planeDistance(const V& a, const V& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Integer nearest to u, a half going to the even one.
int nearest(float u) { return static_cast<int>(std::nearbyint(u)); }
}  // namespace

bool LevelGenerator::ZoneCell(int i) {
  const int n = LevelLayout::kCellCount;
  // With 169 cells these are rows 5 to 7 of columns 0, 1, 11 and 12: z from -2 to 2 at the two
  // outermost x values on each side.
  return (i >= 5 && i <= 7) || (i >= 18 && i <= 20) || (i >= n - 21 && i <= n - 19) || (i >= n - 8 && i <= n - 6);
}

std::vector<V> LevelGenerator::FreeCells() {
  std::vector<V> f;
  for (int i = 0; i < LevelLayout::kCellCount; ++i)
    if (!ZoneCell(i)) f.push_back(LevelLayout::CellPosition(i));
  return f;
}

LevelGenerator::Counts LevelGenerator::DrawCounts(int b, tv::Random& rng) {
  const float fb = static_cast<float>(b);
  Counts c;
  // Counter 0 makes both bounds 2, so exactly 2 terminals; from counter 6 the upper bound stays at
  // 5.
  c.terminals = static_cast<int>(std::floor(rng.range(2.0f, std::clamp(fb / 2 + 2, 2.0f, 5.0f))));
  c.robots = nearest(rng.range(3.0f, std::clamp(fb / 3 + 3, 2.0f, 4.0f)));
  c.dronesDrawn = nearest(rng.range(0.0f, std::clamp(fb / 6, 0.0f, 2.0f)));
  c.turrets = nearest(rng.range(0.0f, std::clamp(fb / 5, 0.0f, 2.0f)));
  // Patrol points work in pairs, so an odd draw loses one: 1 becomes 0.
  c.drones = c.dronesDrawn % 2 == 1 ? c.dronesDrawn - 1 : c.dronesDrawn;
  return c;
}

void LevelGenerator::RemovePerimeter(std::vector<V>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return;
  // Copied, since remove_if shifts the elements while it is still comparing against the centre.
  const V centre = list[static_cast<size_t>(i)];
  list.erase(std::remove_if(list.begin(), list.end(), [&](const V& p) { return glm::distance(p, centre) < 3.0f; }),
             list.end());
}

int LevelGenerator::RandomIndex(const std::vector<V>& list, tv::Random& rng) {
  if (list.empty()) return -1;
  return rng.range(0, static_cast<int>(list.size()));
}

std::optional<V> LevelGenerator::TerminalBlock(const V& t) {
  // From x 8 the block would land at x 10, inside the exit zone for these rows.
  if (t.x == 8.0f && std::abs(t.z) <= 2.0f) return std::nullopt;
  return t + V(2, 0, 0);
}

int LevelGenerator::ReadCounter(const std::string& text, std::string& why) {
  int b = 0;
  if (!tv::format::parseInt(tv::format::trim(text), b)) {
    why = "\"" + text + "\" is not a whole number";
    return 0;
  }
  if (b < 0) {
    why = text + " is below 0";
    return 0;
  }
  return b;
}

LevelGenerator::Report LevelGenerator::Generate(int b, tv::Random& rng, LevelLayout& out) {
  out.Clear();
  std::vector<V> f = FreeCells();
  Report rep;
  rep.counts = DrawCounts(b, rng);
  const Counts& c = rep.counts;

  // Terminals stay off the two outer columns on each side; each gets a block on its exit side
  // unless that would land in the exit zone.
  for (int t = 0; t < c.terminals; ++t) {
    // The full list has 157 cells, 20 of them in the two outer columns on either side. Skipping 26
    // at each end leaves indices 26 to 130, which begin and end at z 0 in the columns x -8 and x
    // 8.
    const int hi = static_cast<int>(f.size()) - 26;
    if (hi < 26) break;
    // After four crowded candidates the terminal is given up, so the layout can hold fewer than
    // the count.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int i = static_cast<int>(std::floor(rng.range(26.0f, static_cast<float>(hi))));
      const V cand = f[static_cast<size_t>(i)];
      const bool clear = std::none_of(out.terminals.begin(), out.terminals.end(),
                                      [&](const V& p) { return glm::distance(p, cand) < 8.0f; });
      if (!clear) continue;
      out.terminals.push_back(cand);
      if (const auto block = TerminalBlock(cand)) out.obstacles.push_back(*block);
      // The block's cell is 2 away, so it leaves the free list along with the terminal's.
      RemovePerimeter(f, i);
      break;
    }
  }

  // Turrets stand off the grid, within 10 of the centre and away from the terminals.
  for (int drawn = 0; static_cast<int>(out.turrets.size()) < c.turrets && drawn < 1001 && !f.empty(); ++drawn) {
    const tv::Vec2 d = rng.insideUnitCircle() * 10.0f;
    const V v(d.x, 0, d.y);
    if (std::any_of(out.terminals.begin(), out.terminals.end(), [&](const V& p) { return planeDistance(p, v) < 4.0f; }))
      continue;
    out.turrets.push_back(v);
    out.angles.push_back(90.0f * std::floor(rng.range(0.0f, 4.0f)));
    // The turret has no cell of its own, so the nearest free cell and its neighbours are removed
    // in its place.
    int best = 0;
    for (size_t k = 1; k < f.size(); ++k)
      if (planeDistance(f[k], v) < planeDistance(f[static_cast<size_t>(best)], v)) best = static_cast<int>(k);
    RemovePerimeter(f, best);
  }

  for (int r = 0; r < c.robots && !f.empty(); ++r) {
    const int i = RandomIndex(f, rng);
    out.robots.push_back(f[static_cast<size_t>(i)]);
    RemovePerimeter(f, i);
  }

  for (int d = 0; d < c.drones && !f.empty(); ++d) {
    const int i = RandomIndex(f, rng);
    out.drones.push_back(f[static_cast<size_t>(i)]);
    f.erase(f.begin() + i);
  }
  // A point without its partner patrols nothing.
  if (out.drones.size() % 2 == 1) out.drones.pop_back();

  rep.freeAtObstacles = f.size();
  rep.obstacleDraws = static_cast<int>(std::floor(rng.range(0.2f, 0.25f) * static_cast<float>(f.size())));
  for (int k = 0; k < rep.obstacleDraws && !f.empty(); ++k) {
    const int i = RandomIndex(f, rng);
    const V p = f[static_cast<size_t>(i)];
    const auto inColumn =
        std::count_if(out.obstacles.begin(), out.obstacles.end(), [&](const V& o) { return o.x == p.x; });
    // At most four obstacles share an x, terminal blocks included; a refused draw still counts as
    // one.
    if (inColumn > 3) continue;
    out.obstacles.push_back(p);
    f.erase(f.begin() + i);
  }

  // The cell on a terminal's entry side stays open so the avatar can reach it.
  out.obstacles.erase(std::remove_if(out.obstacles.begin(), out.obstacles.end(),
                                     [&](const V& o) {
                                       return std::any_of(out.terminals.begin(), out.terminals.end(), [&](const V& t) {
                                         return LevelLayout::Same(o + V(2, 0, 0), t);
                                       });
                                     }),
                      out.obstacles.end());
  return rep;
}
