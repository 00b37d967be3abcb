#pragma once
// The grid mini-game of the security terminals as the game opens it: the overlay scene
// "InfoTerminal" from the build list, loaded on top of a level scene made in code, on the fixed
// 1/60 s clock with scripted input.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderService.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/MovingEnemy.h"
#include "support/Clock.h"
#include "ui/InfoStation_Canvas_script.h"

namespace tv::test {

using Board = BlockStealth_parent_script;
using Group = BlockStealth_parent_script::MovingEnemy;

struct GridWorld {
  std::unique_ptr<tv::Engine> engine;
  tv::Input* input = nullptr;
  tv::UiService* ui = nullptr;
  tv::RenderService* render = nullptr;  // drawing worlds only

  // With `drawing`, frames are drawn offscreen through the GL renderer (when a context opens).
  explicit GridWorld(uint64_t seed = 7, bool drawing = false);
  tv::Engine& e() { return *engine; }
  tv::Preferences& prefs() { return engine->prefs(); }

  // The level below the overlay ("Infinite" for the endless mode, "startMenu" for the menu).
  tv::Scene* level(const std::string& name = "CombineTest") { return engine->scenes().createScene(name); }

  // Loads the overlay and runs frames until its board is built (or `maxFrames` pass).
  Board* open(int maxFrames = 80);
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
tv::Vec2 cell(Board& b, int x, int i);
// Column and row of a position on the board; (-1, -1) off it.
std::pair<int, int> cellOf(Board& b, tv::Vec2 p);
void putPlayer(Board& b, int x, int i);
std::pair<int, int> playerCell(Board& b);
// Keeps the first `n` enemy groups; the blocks of the others go with them.
void keepGroups(Board& b, size_t n);
// Every goal off the board, so a test decides where goals stand.
void clearGoals(Board& b);
// Places a group's square with its centre on a cell and gives it the colours of a blink tick.
void placeGroup(Board& b, Group& g, int x, int i);

}  // namespace tv::test
