// The generated campaign sections crossed as a player would: from the section's checkpoint, the
// avatar steered only through the keys' axes of the scripted input, the terminals hacked by
// holding the hack button and winning the grid with arrow keys, the patrols waited out, out
// through the exit door. The steps come from the walk script beside the section's source. The
// naive walk straight for the exit is caught and the restart puts the avatar back on the
// checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/MovingEnemy.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"
#include "opposition/enemySc.h"
#include "support/GridWorld.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

using Board = BlockStealth_parent_script;

std::vector<std::vector<std::string>> readWalk(int section) {
  std::ifstream in(std::string(TOVIKA_ASSET_DIR) + "/../tools/campaign/sections/split_" + std::to_string(section) +
                   ".walk");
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

struct SectionRun : tv::test::LevelWorld {
  int section;
  int deaths = 0;
  bool wasAlive = true;

  explicit SectionRun(int n) : section(n) {
    PrefKeys::combinedLoadPoint.set(engine.prefs(), n);
    EXPECT_TRUE(open());
    step(60);  // the sections stream in, the avatar spawns
  }
  tv::Input& input() { return *engine.service<tv::Input>(); }
  uint64_t next() { return engine.time().frameCount() + 1; }
  tv::Vec3 at() { return findPlayer()->transform().position(); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine.frame(tv::test::kDt);
      CubeMover* avatar = findAvatar();
      if (avatar && wasAlive && !avatar->alive) ++deaths;
      if (avatar) wasAlive = avatar->alive;
    }
  }
  void axes(float h, float v) {
    input().script().axis(next(), "Horizontal", h);
    input().script().axis(next(), "Vertical", v);
  }
  // Steers toward a ground point with the keys' axes; false when it is not reached in time.
  bool walk(float x, float z, int limit = 900) {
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
  // Waits, standing, until no robot is within r of the point.
  bool clear(float x, float z, float r, int limit = 7200) {
    axes(0, 0);
    for (int i = 0; i < limit; ++i) {
      bool near = false;
      for (enemySc* robot : engine.findObjectsOfType<enemySc>()) {
        const tv::Vec3 p = robot->transform()->position();
        near = near || std::hypot(p.x - x, p.z - z) < r;
      }
      if (!near) return true;
      step();
    }
    return false;
  }
  void key(const std::string& name) {
    input().script().key(next(), name, true);
    input().script().key(next() + 1, name, false);
    step(14);  // past the board's input pace
  }
  // Holds the hack button until the grid opens, then wins it; false when it was not won.
  bool hack() {
    axes(0, 0);
    hackButton* button = engine.findObjectOfType<hackButton>();
    if (!button || !button->rect) return false;
    const tv::Vec2 p = button->rect->screenRect().center();
    input().script().touch(next(), 5, tv::TouchPhase::Began, p.x, p.y);
    Board* board = nullptr;
    for (int i = 0; i < 900 && !(board && board->initialized); ++i) {
      step();
      board = engine.findObjectOfType<Board>();
    }
    input().script().touch(next(), 5, tv::TouchPhase::Ended, p.x, p.y);
    if (!board) {
      ADD_FAILURE() << "no board";
      return false;
    }
    step(90);  // the countdown and the overlay's opening
    const bool won = solve(*board);
    if (!won) ADD_FAILURE() << "grid not won";
    for (int i = 0; i < 300 && engine.scenes().isLoaded("InfoTerminal"); ++i) step();
    return won && !engine.scenes().isLoaded("InfoTerminal");
  }

  // The grid played by looking ahead: the enemy groups step one cell toward their ends for each
  // player move, so their blocks are known for the coming moves; a breadth-first search over
  // (cell, move) finds the shortest safe way to a goal (the board wraps), re-planned each move.
  struct Sweep {
    int cx, cy, sx, sy, ex, ey, h;
    bool towardsEnd;
  };
  static bool hits(const std::vector<std::vector<Sweep>>& at, size_t t, int x, int y, int n) {
    if (y < 1 || y > n - 2) return false;  // only the middle band catches
    for (const Sweep& g : at[t])
      if (std::abs(x - g.cx) <= g.h && std::abs(y - g.cy) <= g.h) return true;
    return false;
  }
  bool solve(Board& b) {
    const int n = b.horiz_num;
    const char* names[] = {"up", "down", "left", "right"};
    const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
    constexpr int kDepth = 48;
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int moves = 0; moves < 400 && !b.unlocked; ++moves) {
      std::set<std::pair<int, int>> goals;
      for (tv::RectTransform* g : {b.goalBlockRect.get(), b.sideGoalBlockRect1.get(), b.sideGoalBlockRect2.get()})
        if (g) goals.insert(tv::test::cellOf(b, g->anchoredPosition()));
      for (tv::RectTransform* g : tv::alive(b.extraGoals)) goals.insert(tv::test::cellOf(b, g->anchoredPosition()));
      goals.erase({-1, -1});
      // The groups over the coming moves: at[t] is where they stand after t moves.
      std::vector<std::vector<Sweep>> at(kDepth + 1);
      for (auto& group : b.movingEnemies) {
        auto [cx, cy] = tv::test::cellOf(b, group->CentrePosition());
        auto [sx, sy] = tv::test::cellOf(b, group->startPos);
        auto [ex, ey] = tv::test::cellOf(b, group->endPos);
        if (cx < 0 || sx < 0 || ex < 0) continue;
        at[0].push_back({cx, cy, sx, sy, ex, ey, group->enemySizeRoot / 2, group->moveTowardsEnd});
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
      auto [px, py] = tv::test::playerCell(b);
      // first[(x, y, t)] = the first move of the way that reached it.
      std::map<std::tuple<int, int, int>, int> first;
      std::deque<std::tuple<int, int, int>> todo{{px, py, 0}};
      int chosen = -1;
      while (!todo.empty() && chosen < 0) {
        auto [x, y, t] = todo.front();
        todo.pop_front();
        if (t >= kDepth) continue;
        for (int k = 0; k < 4 && chosen < 0; ++k) {
          const int nx = (x + dx[k] + n) % n, ny = (y + dy[k] + n) % n;
          if (hits(at, static_cast<size_t>(t + 1), nx, ny, n) || first.count({nx, ny, t + 1})) continue;
          const int move = t == 0 ? k : first[{x, y, t}];
          first[{nx, ny, t + 1}] = move;
          if (goals.count({nx, ny})) chosen = move;
          todo.emplace_back(nx, ny, t + 1);
        }
      }
      if (chosen < 0) {
        for (int k = 0; k < 4 && chosen < 0; ++k)
          if (!hits(at, 1, (px + dx[k] + n) % n, (py + dy[k] + n) % n, n)) chosen = k;
      }
      if (chosen < 0) {
        step(6);
        continue;
      }
      key(names[chosen]);
    }
    return b.unlocked;
  }

  // Plays the section's walk script; the first failing step's text, or "" when all passed.
  std::string play() {
    for (const auto& s : readWalk(section)) {
      bool ok = false;
      if (s[0] == "walk" && s.size() == 3) ok = walk(std::stof(s[1]), std::stof(s[2]));
      if (s[0] == "hack") ok = hack();
      if (s[0] == "clear" && s.size() == 4) ok = clear(std::stof(s[1]), std::stof(s[2]), std::stof(s[3]));
      if (!ok) {
        std::string text;
        for (const auto& w : s) text += w + " ";
        return text + "(avatar at " + std::to_string(at().x) + ", " + std::to_string(at().z) + ")";
      }
    }
    return "";
  }
};

}  // namespace

class CampaignSection : public ::testing::TestWithParam<int> {};

TEST_P(CampaignSection, TheWalkScriptCrossesItAndTheZoneIsSaved) {
  const int n = GetParam();
  SectionRun run(n);
  ASSERT_TRUE(run.engine.scenes().isLoaded("split_" + std::to_string(n)));
  const std::string failed = run.play();
  EXPECT_EQ(failed, "");
  run.step(30);
  EXPECT_EQ(run.deaths, 0);
  tv::Preferences& prefs = run.engine.prefs();
  EXPECT_EQ(PrefKeys::zoneEscaped(n).get(prefs), 1);
  EXPECT_EQ(PrefKeys::zoneUndetected(n).get(prefs), 1) << "the patrols never saw the avatar";
  EXPECT_EQ(PrefKeys::zoneNoRewind(n).get(prefs), 1);
  EXPECT_EQ(PrefKeys::zonePerfectHacking(n).get(prefs), 1) << "every grid was won without a capture";
  EXPECT_GT(PrefKeys::zoneTime(n).get(prefs), 0.0f);
}

TEST_P(CampaignSection, TheNaiveWalkForTheExitIsCaughtAndRestartsAtTheCheckpoint) {
  const int n = GetParam();
  SectionRun run(n);
  tv::GameObject* cp = run.engine.find("CheckpointSys/Checkpoint_" + std::to_string(n));
  ASSERT_TRUE(cp);
  const tv::Vec3 checkpoint = cp->transform().position();
  EXPECT_LT(std::hypot(run.at().x - checkpoint.x, run.at().z - checkpoint.z), 1.0f) << "the run starts on it";
  const std::string zone = "Scene_" + std::to_string(n) + "/Zone_" + std::to_string(n);
  tv::GameObject* exitGate = run.engine.find(zone + "/Exit/ExitGate");
  ASSERT_TRUE(exitGate);
  const tv::Vec3 out = exitGate->transform().position() + tv::Vec3(2.4f, 0, 0);
  run.walk(out.x, out.z, 60 * 60);
  for (int i = 0; i < 60 * 60 && !run.deaths; ++i) run.step();
  ASSERT_GE(run.deaths, 1) << "the straight walk was never caught";
  for (int i = 0; i < 600 && !run.findAvatar()->alive; ++i) run.step();
  run.step(30);
  EXPECT_TRUE(run.findAvatar()->alive);
  EXPECT_LT(std::hypot(run.at().x - checkpoint.x, run.at().z - checkpoint.z), 1.0f) << "back on the checkpoint";
  EXPECT_EQ(PrefKeys::zoneEscaped(n).get(run.engine.prefs()), 0) << "a caught avatar never leaves the zone";
  EXPECT_FALSE(PrefKeys::zoneTime(n).exists(run.engine.prefs()));
}

// The committed sections are what their sources give, and the tool refuses broken sources.
TEST(CampaignSources, TheScenesMatchTheirSourcesAndTheChecksHold) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
  const std::string tool = std::string(TOVIKA_ASSET_DIR) + "/../tools/campaign/";
  EXPECT_EQ(std::system(("python3 " + tool + "make_sections.py --check").c_str()), 0)
      << "a section scene drifted from its source: run tools/campaign/make_sections.py";
  EXPECT_EQ(std::system(("python3 " + tool + "test_make_sections.py 2> /dev/null").c_str()), 0)
      << "run tools/campaign/test_make_sections.py to see which check failed";
}

INSTANTIATE_TEST_SUITE_P(Generated, CampaignSection, ::testing::Values(6, 7, 8));

// The generated sections drawn offscreen from a spot in each, for a look at the layout.
TEST(CampaignSources, TheGeneratedSectionsAsTheCameraSeesThem) {
  const struct {
    int section;
    tv::Vec3 at;
  } shots[] = {{6, {186, 0.3f, 0.6f}}, {7, {216, 0.3f, 2.5f}}, {8, {248, 0.3f, 0.6f}}};
  for (const auto& s : shots) {
    tv::test::LevelWorld level(tv::test::LevelWorld::drawnOptions(7));
    tv::Engine& e = level.engine;
    tv::RenderService* render = level.drawing();
    if (!render) GTEST_SKIP() << "no OpenGL 3.3 context here";
    PrefKeys::combinedLoadPoint.set(e.prefs(), s.section);
    ASSERT_TRUE(level.open());
    level.frames(20);
    level.findPlayer()->transform().setPosition(s.at);
    level.findHub()->raycastPoint = s.at;
    level.frames(40);
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath("campaign_split_" + std::to_string(s.section) + ".png")));
  }
}
