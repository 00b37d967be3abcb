// The generated campaign sections crossed as a player would: from the section's checkpoint, the
// avatar steered only through the keys' axes of the scripted input, the terminals hacked by
// holding the hack button and winning the grid with arrow keys, the patrols waited out, out
// through the exit door. The steps come from the walk script beside the section's source. The
// naive walk straight for the exit is caught and the restart puts the avatar back on the
// checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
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
  bool clear(float x, float z, float r, int limit = 3600) {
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

  // A greedy player of the grid: the nearest goal by moves (the board wraps), never onto or
  // beside a block of an enemy group; with no such move it steps back to the bottom row.
  bool solve(Board& b) {
    const int n = b.horiz_num;
    auto wrapDist = [n](int a, int c) {
      const int d = std::abs(a - c);
      return std::min(d, n - d);
    };
    const char* names[] = {"up", "down", "left", "right"};
    const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
    for (int moves = 0; moves < 400 && !b.unlocked; ++moves) {
      std::vector<std::pair<int, int>> goals;
      for (tv::RectTransform* g : {b.goalBlockRect.get(), b.sideGoalBlockRect1.get(), b.sideGoalBlockRect2.get()})
        if (g) goals.push_back(tv::test::cellOf(b, g->anchoredPosition()));
      for (tv::RectTransform* g : tv::alive(b.extraGoals)) goals.push_back(tv::test::cellOf(b, g->anchoredPosition()));
      std::set<std::pair<int, int>> danger;
      for (auto& group : b.movingEnemies)
        for (tv::RectTransform* r : tv::alive(group->rects)) {
          auto [ex, ey] = tv::test::cellOf(b, r->anchoredPosition());
          if (ex < 0) continue;
          for (int a = -1; a <= 1; ++a)
            for (int c = -1; c <= 1; ++c) danger.insert({(ex + a + n) % n, (ey + c + n) % n});
        }
      auto [px, py] = tv::test::playerCell(b);
      int best = -1, bestScore = 1 << 20;
      for (int k = 0; k < 4; ++k) {
        const int x = (px + dx[k] + n) % n, y = (py + dy[k] + n) % n;
        if (danger.count({x, y})) continue;
        int score = 1 << 19;
        for (auto [gx, gy] : goals)
          if (gx >= 0) score = std::min(score, wrapDist(x, gx) + wrapDist(y, gy));
        if (score < bestScore) bestScore = score, best = k;
      }
      if (best < 0 && py > 0 && !danger.count({px, py - 1})) best = 1;
      if (best < 0) {
        step(6);  // nothing safe: let a pace pass
        continue;
      }
      key(names[best]);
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

INSTANTIATE_TEST_SUITE_P(Generated, CampaignSection, ::testing::Values(6, 7));

// The generated sections drawn offscreen from a spot in each, for a look at the layout.
TEST(CampaignSources, TheGeneratedSectionsAsTheCameraSeesThem) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const struct {
    int section;
    tv::Vec3 at;
  } shots[] = {{6, {186, 0.3f, 0.6f}}, {7, {216, 0.3f, 2.5f}}};
  for (const auto& s : shots) {
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 7;
    tv::test::LevelWorld level(eo);
    tv::Engine& e = level.engine;
    tv::RenderService* render = e.service<tv::RenderService>();
    if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    render->setScreenSize(960, 540);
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
