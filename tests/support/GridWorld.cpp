/*
 * Builds an engine with input and a 1280 by 720 UI, opens the terminal overlay over a level and
 * moves the board's pieces directly, so a test can set up a position. The helpers share one rule:
 * a cell's place is the anchored position of its block in allBlocks, so open() comes before them.
 */
#include "support/GridWorld.h"

#include "support/Offscreen.h"

namespace tv::test {

GridWorld::GridWorld(uint64_t seed, bool drawing) {
  tv::EngineOptions o;
  o.seed = seed;
  o.headless = !drawing;
  engine = std::make_unique<tv::Engine>(o);
  input = tv::Input::install(*engine);
  ui = tv::UiService::install(*engine, 1280, 720);
  if (drawing) render = addRenderService(*engine, 1280, 720, true);
  engine->scenes().loadBuildList();
  // A terminal hack in the campaign unless a test says otherwise.
  PrefKeys::DoorTerminal.set(prefs(), 1);
}

Board* GridWorld::open(int maxFrames) {
  if (engine->scenes().sceneCount() == 0) level();
  engine->scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  Board* b = board();
  // Gives up after maxFrames, so a board returned here may still have initialized false.
  for (int i = 0; i < maxFrames && b && !b->initialized; ++i) frames(1);
  return b;
}

tv::Vec2 cell(Board& b, int x, int i) {
  const int n = b.horiz_num;
  // Blocks are stored column by column: with horiz_num 10, column 2, row 3 is block 23.
  return b.allBlocks[x * n + i]->anchoredPosition();
}

std::pair<int, int> cellOf(Board& b, tv::Vec2 p) {
  const int n = b.horiz_num;
  for (int x = 0; x < n; ++x)
    for (int i = 0; i < n; ++i)
      if (tv::math::approxEqual(cell(b, x, i), p)) return {x, i};
  return {-1, -1};
}

void putPlayer(Board& b, int x, int i) { b.playerRect->setAnchoredPosition(cell(b, x, i)); }
std::pair<int, int> playerCell(Board& b) { return cellOf(b, b.playerRect->anchoredPosition()); }

void keepGroups(Board& b, size_t n) {
  while (b.movingEnemies.size() > n) {
    // The blocks go first, while the group still holds the references to them.
    for (auto& r : b.movingEnemies.back()->rects)
      if (r) r->engine().destroyImmediate(r->gameObject());
    b.movingEnemies.pop_back();
  }
}

void clearGoals(Board& b) {
  for (auto* g : {b.goalBlockRect.get(), b.sideGoalBlockRect1.get(), b.sideGoalBlockRect2.get()})
    g->setAnchoredPosition({-10000, -10000});
  for (auto& g : b.extraGoals) g->setAnchoredPosition({-10000, -10000});
}

void placeGroup(Board& b, Group& g, int x, int i) {
  // Needs an odd root: 3 gives h = 1, and a = -1, c = 1 moves rects[2] to (-gap, gap) from the
  // centre.
  const int r = g.enemySizeRoot, h = r / 2;
  const float gap = b.block_gap_size;
  for (int a = -h; a <= h; ++a)
    for (int c = -h; c <= h; ++c)
      g.rects[(a + h) * r + (c + h)]->setAnchoredPosition(cell(b, x, i) + tv::Vec2(a * gap, c * gap));
  g.AnimateBlocks();
  g.chooseColor();
}

}  // namespace tv::test
