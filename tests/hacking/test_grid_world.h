#pragma once
// The grid mini-game as the game opens it: the overlay scene "InfoTerminal" from the build list,
// loaded on top of a level scene made in code, on the fixed 1/60 s clock with scripted input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/MovingEnemy.h"
#include "ui/InfoStation_Canvas_script.h"

namespace gridtest {

constexpr float kDt = 1.0f / 60.0f;
using Board = BlockStealth_parent_script;
using Group = BlockStealth_parent_script::MovingEnemy;

struct World {
  std::unique_ptr<tv::Engine> engine;
  tv::Input* input = nullptr;
  tv::UiService* ui = nullptr;
  tv::RenderService* render = nullptr;  // drawing worlds only

  // With `drawing`, frames are drawn offscreen through the GL renderer (when a context opens).
  explicit World(uint64_t seed = 7, bool drawing = false) {
    tv::EngineOptions o;
    o.seed = seed;
    o.headless = !drawing;
    engine = std::make_unique<tv::Engine>(o);
    input = tv::Input::install(*engine);
    ui = tv::UiService::install(*engine, 1280, 720);
    if (drawing) {
      auto svc = std::make_unique<tv::RenderService>(1280, 720);
      if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
      tv::gl::BackendOptions bo;
      bo.hidden = true;
      bo.vsync = false;
      if (auto backend = tv::gl::createBackend(*engine, bo)) svc->setBackend(std::move(backend));
      render = engine->addService(std::move(svc));
    }
    engine->scenes().loadBuildList();
    // A terminal hack in the campaign unless a test says otherwise.
    PrefKeys::DoorTerminal.set(prefs(), 1);
  }
  tv::Engine& e() { return *engine; }
  tv::Preferences& prefs() { return engine->prefs(); }

  // The level below the overlay ("Infinite" for the endless mode, "startMenu" for the menu).
  tv::Scene* level(const std::string& name = "CombineTest") { return engine->scenes().createScene(name); }

  // Loads the overlay and runs frames until its board is built (or `maxFrames` pass).
  Board* open(int maxFrames = 80) {
    if (engine->scenes().sceneCount() == 0) level();
    engine->scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
    Board* b = board();
    for (int i = 0; i < maxFrames && b && !b->initialized; ++i) frames(1);
    return b;
  }
  Board* board() const { return engine->findObjectOfType<Board>(true); }
  InfoStation_Canvas_script* overlay() const { return engine->findObjectOfType<InfoStation_Canvas_script>(true); }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Runs frames for this many seconds of real time.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  uint64_t nextFrame() const { return engine->time().frameCount() + 1; }
};

// Anchored position of the cell in column x, row i.
inline tv::Vec2 cell(Board& b, int x, int i) {
  const int n = b.horiz_num;
  return b.allBlocks[x * n + i]->anchoredPosition();
}

// Column and row of a position on the board; (-1, -1) off it.
inline std::pair<int, int> cellOf(Board& b, tv::Vec2 p) {
  const int n = b.horiz_num;
  for (int x = 0; x < n; ++x)
    for (int i = 0; i < n; ++i)
      if (tv::math::approxEqual(cell(b, x, i), p)) return {x, i};
  return {-1, -1};
}

inline void putPlayer(Board& b, int x, int i) { b.playerRect->setAnchoredPosition(cell(b, x, i)); }
inline std::pair<int, int> playerCell(Board& b) { return cellOf(b, b.playerRect->anchoredPosition()); }

// Keeps the first `n` enemy groups; the blocks of the others go with them.
inline void keepGroups(Board& b, size_t n) {
  while (b.movingEnemies.size() > n) {
    for (auto& r : b.movingEnemies.back()->rects)
      if (r) r->engine().destroyImmediate(r->gameObject());
    b.movingEnemies.pop_back();
  }
}

// Every goal off the board, so a test decides where goals stand.
inline void clearGoals(Board& b) {
  for (auto* g : {b.goalBlockRect.get(), b.sideGoalBlockRect1.get(), b.sideGoalBlockRect2.get()})
    g->setAnchoredPosition({-10000, -10000});
  for (auto& g : b.extraGoals) g->setAnchoredPosition({-10000, -10000});
}

// Places a group's square with its centre on a cell and gives it the colours of a blink tick.
inline void placeGroup(Board& b, Group& g, int x, int i) {
  const int r = g.enemySizeRoot, h = r / 2;
  const float gap = b.block_gap_size;
  for (int a = -h; a <= h; ++a)
    for (int c = -h; c <= h; ++c)
      g.rects[(a + h) * r + (c + h)]->setAnchoredPosition(cell(b, x, i) + tv::Vec2(a * gap, c * gap));
  g.AnimateBlocks();
  g.chooseColor();
}

}  // namespace gridtest
