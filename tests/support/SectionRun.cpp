#include "support/SectionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/MovingEnemy.h"
#include "hacking/hackButton.h"
#include "opposition/enemySc.h"
#include "support/GridWorld.h"
#include "support/Paths.h"

namespace tv::test {

namespace {
std::string sourcesDir() { return std::string(TOVIKA_ASSET_DIR) + "/../tools/campaign/sections/"; }
}  // namespace

std::vector<std::vector<std::string>> readWalk(int section) {
  std::ifstream in(sourcesDir() + "split_" + std::to_string(section) + ".walk");
  std::vector<std::vector<std::string>> steps;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find("#!"));
    std::istringstream words(line);
    std::vector<std::string> step;
    for (std::string w; words >> w;) step.push_back(w);
    if (!step.empty()) steps.push_back(step);
  }
  return steps;
}

std::vector<int> walkSections() {
  std::vector<int> out;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(sourcesDir(), ec)) {
    const std::string name = f.path().filename().string();
    if (name.rfind("split_", 0) != 0 || f.path().extension() != ".walk") continue;
    std::filesystem::path source = f.path();
    if (std::filesystem::exists(source.replace_extension(".sec")))
      out.push_back(std::stoi(name.substr(6, name.size() - 6 - 5)));
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool hasWalk(int section) {
  return std::filesystem::exists(sourcesDir() + "split_" + std::to_string(section) + ".walk");
}

bool shotSpot(int section, tv::Vec3& at) {
  bool named = false;
  for (const auto& s : readWalk(section))
    if (s[0] == "shot" && s.size() == 3) at = tv::Vec3(std::stof(s[1]), 0.3f, std::stof(s[2])), named = true;
  return named;
}

std::string shootSection(int n, tv::Vec3 at, const std::string& file) {
  LevelWorld level(LevelWorld::drawnOptions(7));
  tv::RenderService* render = level.drawing();
  if (!render) return "skip: no OpenGL 3.3 context here";
  PrefKeys::combinedLoadPoint.set(level.engine.prefs(), n);
  PrefKeys::playStartIfZero.set(level.engine.prefs(), 1);  // the prologue seen: the level's own camera
  if (!level.open()) return "no build list";
  level.frames(20);
  level.findPlayer()->transform().setPosition(at);
  level.findHub()->raycastPoint = at;
  level.frames(40);
  tv::Texture t;
  if (!render->readPixels(t)) return "the frame could not be read back";
  return t.savePng(outPath(file)) ? "" : "the picture could not be written";
}

std::map<std::string, SectionRun::Verb>& SectionRun::verbs() {
  static std::map<std::string, Verb> all{
      {"walk", [](SectionRun& r, const std::vector<std::string>& s) { return r.walk(num(s, 1), num(s, 2)); }},
      {"hack", [](SectionRun& r, const std::vector<std::string>&) { return r.hack(); }},
      {"clear",
       [](SectionRun& r, const std::vector<std::string>& s) { return r.clear(num(s, 1), num(s, 2), num(s, 3)); }},
      {"near",
       [](SectionRun& r, const std::vector<std::string>& s) { return r.near(num(s, 1), num(s, 2), num(s, 3)); }},
      // The same wait, named for a guard drawn off to the decoy.
      {"lured",
       [](SectionRun& r, const std::vector<std::string>& s) { return r.near(num(s, 1), num(s, 2), num(s, 3)); }},
      {"wait",
       [](SectionRun& r, const std::vector<std::string>& s) {
         r.axes(0, 0);
         r.step(static_cast<int>(num(s, 1) * 60));
         return r.deaths == 0;
       }},
  };
  return all;
}

std::vector<SectionRun::Watch>& SectionRun::watches() {
  static std::vector<Watch> all;
  return all;
}

SectionRun::SectionRun(int n) : section(n) {
  PrefKeys::combinedLoadPoint.set(engine.prefs(), n);
  PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen
  EXPECT_TRUE(open());
  step(60);  // the sections stream in, the avatar spawns
}

SectionRun::SectionRun() : section(-1) {}

SectionRun::SectionRun(tv::EngineOptions options) : LevelWorld(options), section(-1) {}

void SectionRun::tick() { engine.frame(kDt); }

tv::Input& SectionRun::input() { return *engine.service<tv::Input>(); }
uint64_t SectionRun::next() { return engine.time().frameCount() + 1; }
tv::Vec3 SectionRun::at() { return findPlayer()->transform().position(); }

void SectionRun::step(int n) {
  for (int i = 0; i < n; ++i) {
    tick();
    CubeMover* avatar = findAvatar();
    if (avatar && wasAlive && !avatar->alive) ++deaths;
    if (avatar) wasAlive = avatar->alive;
    for (const Watch& w : watches()) w(*this);
  }
}

void SectionRun::axes(float h, float v) {
  input().script().axis(next(), "Horizontal", h);
  input().script().axis(next(), "Vertical", v);
}

bool SectionRun::walk(float x, float z, int limit) {
  const tv::Quat back = glm::inverse(findHub()->controllerOffsetQ);
  for (int i = 0; i < limit; ++i) {
    tv::Vec3 d(x - at().x, 0, z - at().z);
    if (glm::length(d) < 0.35f) {
      axes(0, 0);
      step(2);
      return true;
    }
    const tv::Vec3 k = back * glm::normalize(d);
    axes(k.x, k.z);
    step();
    if (deaths) break;
  }
  axes(0, 0);
  return false;
}

bool SectionRun::clear(float x, float z, float r, int limit) {
  axes(0, 0);
  for (int i = 0; i < limit; ++i) {
    if (!anyNear<enemySc>(x, z, r)) return true;
    step();
  }
  return false;
}

bool SectionRun::near(float x, float z, float r, int limit) {
  axes(0, 0);
  for (int i = 0; i < limit; ++i) {
    if (anyNear<enemySc>(x, z, r)) return deaths == 0;
    step();
    if (deaths) return false;
  }
  return false;
}

void SectionRun::key(const std::string& name) {
  input().script().key(next(), name, true);
  input().script().key(next() + 1, name, false);
  step(14);  // past the board's input pace
}

bool SectionRun::hack() {
  axes(0, 0);
  hackButton* button = first<hackButton>();
  if (!button || !button->rect) return false;
  const tv::Vec2 p = button->rect->screenRect().center();
  input().script().touch(next(), 5, tv::TouchPhase::Began, p.x, p.y);
  BlockStealth_parent_script* board = nullptr;
  for (int i = 0; i < 900 && !(board && board->initialized); ++i) {
    step();
    board = first<BlockStealth_parent_script>();
  }
  input().script().touch(next(), 5, tv::TouchPhase::Ended, p.x, p.y);
  return playBoard(board);
}

bool SectionRun::playBoard(BlockStealth_parent_script* board) {
  if (!board) {
    // Caught while reaching for the terminal: the catch is the failure, reported by the caller.
    if (!deaths) ADD_FAILURE() << "no board";
    return false;
  }
  step(90);  // the countdown and the overlay's opening
  const bool won = solve(*board);
  if (!won) ADD_FAILURE() << "grid not won";
  for (int i = 0; i < 300 && engine.scenes().isLoaded("InfoTerminal"); ++i) step();
  return won && !engine.scenes().isLoaded("InfoTerminal");
}

namespace {
// The grid played by looking ahead: the enemy groups step one cell toward their ends for each
// player move, so their blocks are known for the coming moves; a breadth-first search over
// (cell, move) finds the shortest safe way to a goal (the board wraps), re-planned each move.
struct Sweep {
  int cx, cy, sx, sy, ex, ey, h;
  bool towardsEnd;
};
bool hits(const std::vector<std::vector<Sweep>>& at, size_t t, int x, int y, int n) {
  if (y < 1 || y > n - 2) return false;  // only the middle band catches
  for (const Sweep& g : at[t]) {
    const int ax = std::abs(x - g.cx), ay = std::abs(y - g.cy);
    // A group's corner blocks are always clear: only the rest of its square catches.
    if (ax <= g.h && ay <= g.h && !(g.h > 0 && ax == g.h && ay == g.h)) return true;
  }
  return false;
}
// Whether a group's block that can show red will stand on the cell: the centre and its four
// neighbours always do, the corners never, the other cells as their ring's blink pattern says.
bool everRed(const std::vector<Sweep>& now, const std::vector<const BlockStealth_parent_script::MovingEnemy*>& groups,
             int x, int y, int n) {
  if (y < 1 || y > n - 2) return false;
  for (size_t i = 0; i < now.size() && i < groups.size(); ++i) {
    const Sweep& g = now[i];
    const int ax = std::abs(x - g.cx), ay = std::abs(y - g.cy);
    if (ax > g.h || ay > g.h || (ax == g.h && ay == g.h && g.h > 0)) continue;
    const float d = std::hypot(static_cast<float>(ax), static_cast<float>(ay));
    if (d <= 1.2f) return true;
    const auto& rings = groups[i]->colorInstruction;
    if (rings.empty()) return true;
    const size_t ring = std::min(static_cast<size_t>(d), rings.size() - 1);
    for (const tv::Color& c : rings[ring])
      if (c.a > 0.5f && c.r > 0.5f) return true;
  }
  return false;
}
// Whether a player standing on the cell after move t still has a safe move for each of the next
// `depth` moves: every move steps the groups, so a goal with no way on is a trap.
bool survives(const std::vector<std::vector<Sweep>>& at, int x, int y, size_t t, int n, int depth) {
  if (depth == 0 || t + 1 >= at.size()) return true;
  const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const int nx = (x + dx[k] + n) % n, ny = (y + dy[k] + n) % n;
    if (!hits(at, t + 1, nx, ny, n) && survives(at, nx, ny, t + 1, n, depth - 1)) return true;
  }
  return false;
}
}  // namespace

bool SectionRun::solve(BlockStealth_parent_script& b) {
  const int n = b.horiz_num;
  const char* names[] = {"up", "down", "left", "right"};
  const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
  constexpr int kDepth = 48;
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int moves = 0; moves < 400 && !b.unlocked; ++moves) {
    std::set<std::pair<int, int>> goals;
    for (tv::RectTransform* g : {b.goalBlockRect.get(), b.sideGoalBlockRect1.get(), b.sideGoalBlockRect2.get()})
      if (g) goals.insert(cellOf(b, g->anchoredPosition()));
    for (tv::RectTransform* g : tv::alive(b.extraGoals)) goals.insert(cellOf(b, g->anchoredPosition()));
    goals.erase({-1, -1});
    // The groups over the coming moves: at[t] is where they stand after t moves.
    std::vector<std::vector<Sweep>> at(kDepth + 1);
    std::vector<const BlockStealth_parent_script::MovingEnemy*> groups;  // beside at[t], in its order
    for (auto& group : b.movingEnemies) {
      auto [cx, cy] = cellOf(b, group->CentrePosition());
      auto [sx, sy] = cellOf(b, group->startPos);
      auto [ex, ey] = cellOf(b, group->endPos);
      if (cx < 0 || sx < 0 || ex < 0) continue;
      at[0].push_back({cx, cy, sx, sy, ex, ey, group->enemySizeRoot / 2, group->moveTowardsEnd});
      groups.push_back(group.get());
    }
    for (int t = 1; t <= kDepth; ++t)
      for (Sweep g : at[t - 1]) {
        const int tx = g.towardsEnd ? g.ex : g.sx, ty = g.towardsEnd ? g.ey : g.sy;
        const int mx = sign(tx - g.cx), my = sign(ty - g.cy);
        if (g.cx == g.sx && g.cy == g.sy) g.towardsEnd = true;
        if (g.cx == g.ex && g.cy == g.ey) g.towardsEnd = false;
        g.cx += mx, g.cy += my;
        at[t].push_back(g);
      }
    // Plain ints, not a structured binding: the lambdas below capture them.
    const std::pair<int, int> cell = playerCell(b);
    const int px = cell.first, py = cell.second;
    // The shortest safe way to a goal, as `blocked` judges a cell after t moves: its first move.
    // The last goal ends the board; any other must leave a way on, or the player stands on it
    // between two closing groups.
    auto search = [&](auto blocked) {
      // Whether a player on the cell after move t has a safe move for each of the next `depth`.
      std::function<bool(int, int, size_t, int)> onward = [&](int x, int y, size_t t, int depth) {
        if (depth == 0 || t + 1 >= at.size()) return true;
        for (int k = 0; k < 4; ++k) {
          const int nx = (x + dx[k] + n) % n, ny = (y + dy[k] + n) % n;
          if (!blocked(t + 1, nx, ny) && onward(nx, ny, t + 1, depth - 1)) return true;
        }
        return false;
      };
      // first[(x, y, t)] = the first move of the way that reached it.
      std::map<std::tuple<int, int, int>, int> first;
      std::deque<std::tuple<int, int, int>> todo{{px, py, 0}};
      while (!todo.empty()) {
        auto [x, y, t] = todo.front();
        todo.pop_front();
        if (t >= kDepth) continue;
        for (int k = 0; k < 4; ++k) {
          const int nx = (x + dx[k] + n) % n, ny = (y + dy[k] + n) % n;
          if (blocked(static_cast<size_t>(t + 1), nx, ny) || first.count({nx, ny, t + 1})) continue;
          const int move = t == 0 ? k : first[{x, y, t}];
          if (goals.count({nx, ny}) && (goals.size() == 1 || onward(nx, ny, static_cast<size_t>(t + 1), 6)))
            return move;
          first[{nx, ny, t + 1}] = move;
          todo.emplace_back(nx, ny, t + 1);
        }
      }
      // No goal in safe reach: a move that keeps clear for a while, else any safe one.
      for (int depth = 6; depth >= 0; depth -= 6)
        for (int k = 0; k < 4; ++k) {
          const int nx = (px + dx[k] + n) % n, ny = (py + dy[k] + n) % n;
          if (!blocked(1, nx, ny) && onward(nx, ny, 1, depth)) return k;
        }
      return -1;
    };
    auto square = [&](size_t t, int x, int y) { return hits(at, t, x, y, n); };
    // The groups' cells that never show red (the corners, the rings their blink pattern leaves
    // clear) are safe too: when the whole squares leave no way, or hem the player in, look again
    // by the red cells alone. The groups only move when the player does, so waiting frees nothing.
    auto red = [&](size_t t, int x, int y) { return everRed(at[t], groups, x, y, n); };
    int chosen = search(square);
    if (chosen < 0) chosen = search(red);
    for (int depth = 6; chosen < 0 && depth >= 0; depth -= 6)
      for (int k = 0; k < 4 && chosen < 0; ++k) {
        const int nx = (px + dx[k] + n) % n, ny = (py + dy[k] + n) % n;
        if (!square(1, nx, ny) && survives(at, nx, ny, 1, n, depth)) chosen = k;
      }
    for (int k = 0; k < 4 && chosen < 0; ++k)
      if (!red(1, (px + dx[k] + n) % n, (py + dy[k] + n) % n)) chosen = k;
    if (chosen < 0) {
      step(6);
      continue;
    }
    key(names[chosen]);
  }
  return b.unlocked;
}

std::string SectionRun::play() {
  for (const auto& s : readWalk(section)) {
    if (s[0] == "shot") continue;
    bool ok = false;
    auto verb = verbs().find(s[0]);
    if (verb != verbs().end()) {
      try {
        ok = verb->second(*this, s);
      } catch (const std::exception&) {
        ok = false;  // a missing or malformed number
      }
    }
    if (!ok) {
      std::string text;
      for (const auto& w : s) text += w + " ";
      return text + "(avatar at " + std::to_string(at().x) + ", " + std::to_string(at().z) + ")";
    }
  }
  return "";
}

}  // namespace tv::test
