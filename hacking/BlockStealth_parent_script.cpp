/*
 * Builds a square grid of cells, then runs the game on it through coroutines and a per-frame input
 * poll. update turns keys, stick, pad or swipes into MovePlayer, which shifts the block, collects
 * goals, may call Unlock and then starts EnemiesTurn, which may start Captured. Captured ends in
 * Reset, which places player, goals and enemy routes anew on the same cells. The flags
 * initialized, killed and unlocked tie these routines together: a move counts once the board is
 * built and while no capture is running, and a solved board starts no capture.
 */
#include "hacking/BlockStealth_parent_script.h"

#include <algorithm>
#include <cmath>

#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "hacking/MiniGame_swipe_graphic_script.h"
#include "hacking/MovingEnemy.h"
#include "ui/InfoStation_Canvas_script.h"

namespace {

const tv::Color kClear{0, 0, 0, 0};
const tv::Color kSolvedCell{0, 1, 0, 0.5f};
const tv::Color kEdgeRowCell{1, 1, 1, 0.6f};
const tv::Color kDimmedCell{1, 1, 1, 0.266666f};
// A collected goal is parked here, far from any cell, so the position test in MovePlayer cannot
// match it again until PlaceGoals brings it back.
const tv::Vec2 kCollected{-10000, -10000};
constexpr float kTick = 1.0f / 60.0f;
constexpr int kStations = 20;
constexpr int kGridSoundChild = 11;  // the grid-game source among the sound hub's children

// JSON null clears the sprite and counts as success. A path that does not load is reported but
// still returns true with out left empty; false is kept for a value of the wrong type or a context
// without an engine.
bool readSprite(std::shared_ptr<tv::Sprite>& out, const tv::Json& j, tv::BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string() || !ctx.engine) return false;
  out = tv::Sprite::load(ctx.engine->resources(), j.get<std::string>());
  if (!out) ctx.report("no sprite at " + j.get<std::string>());
  return true;
}

// An unknown word gives a zero step, which MovePlayer takes as no move at all.
tv::Vec2 stepOf(const std::string& command) {
  if (command == "up") return {0, 1};
  if (command == "down") return {0, -1};
  if (command == "left") return {-1, 0};
  if (command == "right") return {1, 0};
  return {0, 0};
}

tv::Image* imageOf(const tv::Ref<tv::RectTransform>& r) { return r ? r->getComponent<tv::Image>() : nullptr; }

}  // namespace

TOVIKA_COMPONENT(BlockStealth_parent_script) {
  using B = BlockStealth_parent_script;
  r.field("orig", &B::orig);
  r.field("playerRect", &B::playerRect);
  // Sprites come as path strings, so they go through readSprite, which loads them, instead of a
  // plain field binding.
  r.custom("player_normal",
           [](B& b, const tv::Json& j, tv::BindContext& c) { return readSprite(b.player_normal, j, c); });
  r.custom("player_smile",
           [](B& b, const tv::Json& j, tv::BindContext& c) { return readSprite(b.player_smile, j, c); });
  r.field("goalBlockRect", &B::goalBlockRect);
  r.field("sideGoalBlockRect1", &B::sideGoalBlockRect1);
  r.field("sideGoalBlockRect2", &B::sideGoalBlockRect2);
  r.field("playerRectArrows", &B::playerRectArrows);
  r.field("playerWarpArrows", &B::playerWarpArrows);
  r.custom("enemyBlock_sprite",
           [](B& b, const tv::Json& j, tv::BindContext& c) { return readSprite(b.enemyBlock_sprite, j, c); });
  r.field("top_buttons", &B::top_buttons);
  r.field("lockIcons", &B::lockIcons);
  r.field("top_button_texts", &B::top_button_texts);
  r.field("instruction_text", &B::instruction_text);
  r.field("instructionGraphic_Folder", &B::instructionGraphic_Folder);
  r.field("bgImage", &B::bgImage);
  r.field("timer_block", &B::timer_block);
  r.field("timerText", &B::timerText);
  r.field("staticCanvasMinigame", &B::staticCanvasMinigame);
  r.field("playerBlockColor", &B::playerBlockColor);
}

// Constructor and destructor are defined here because MovingEnemy is a complete type in this file.
// The header just declares it, and destroying the vector of unique_ptr needs the full definition.
BlockStealth_parent_script::BlockStealth_parent_script() = default;
BlockStealth_parent_script::~BlockStealth_parent_script() = default;

// ---------------------------------------------------------------- creation

int BlockStealth_parent_script::ReadLevel() {
  // The level comes from the counter text in the endless scene and from the saved load point
  // otherwise. Whatever the source, the result is brought into 0 to kMaxLevel, so start can
  // compute with it unchecked.
  tv::Engine& e = engine();
  int level = 0;
  if (e.scenes().isLoaded("Infinite")) {
    // The endless mode counts the terminals hacked in this run on a text of its own.
    tv::GameObject* counter = e.findWithTag("TerminalCounter");
    tv::Text* text = counter ? counter->getComponent<tv::Text>() : nullptr;
    if (!text) {
      e.log().warn("grid game: no \"TerminalCounter\" text in the endless scene; level 0");
    } else if (!tv::format::parseInt(tv::format::trim(text->text), level)) {
      e.log().warn("grid game: \"TerminalCounter\" reads \"" + text->text + "\", not a whole number; level 0");
      // Set again so the result does not depend on what a failed parse leaves in level.
      level = 0;
    }
    e.log().info("infinite level num: " + std::to_string(level));
  } else {
    level = PrefKeys::combinedLoadPoint.get(e.prefs());
  }
  if (level < 0) {
    e.log().warn("grid game: level " + std::to_string(level) + " below 0; level 0");
    level = 0;
  }
  // kMaxLevel works out as (50 - 10) * 5 + 4 = 204, and 204 / 5 + 10 gives a side of 50 in start.
  if (level > kMaxLevel) {
    e.log().info("grid game: level " + std::to_string(level) + " plays as level " + std::to_string(kMaxLevel) +
                 ", the largest board");
    level = kMaxLevel;
  }
  return level;
}

void BlockStealth_parent_script::start() {
  tv::Engine& e = engine();
  tv::Preferences& prefs = e.prefs();
  const bool endless = e.scenes().isLoaded("Infinite");

  surveyStationNum = PrefKeys::surveyStationNum.get(prefs);
  levelNum = ReadLevel();
  const int L = levelNum;

  // The side gains one every five levels and is then rounded down to an even number: level 7 gives
  // 11 and so 10, level 10 gives 12.
  int n = L / 5 + 10;
  if (n % 2 == 1) n -= 1;
  horiz_num = vert_num = n;

  if (staticCanvasMinigame) staticCanvasMinigame->setActive(false);

  // Level 1 has a single group. Elsewhere integer division sets the pace: level 0 gives 2, level 8
  // gives 4, and from level 20 on the count stays at 7.
  num_enemies = (L == 1) ? 1 : std::clamp(L / 4 + 2, 1, 7);
  // These goals are copied in SetupGoal on top of the three fixed ones. The lower bound rises by
  // one every ten levels, so level 25 draws from 2 upwards.
  goalCount = e.random().range(L / 10, L / 10 + 2);

  e.log().info("station number: " + std::to_string(surveyStationNum));
  parent_infostation_script = gameObject()->getComponentInParent<InfoStation_Canvas_script>();

  const bool terminalHack = PrefKeys::DoorTerminal.get(prefs) == 1;
  if (!terminalHack) {
    for (int s = 0; s < kStations; ++s)
      e.log().info("station " + std::to_string(s) +
                   " unlocked: " + std::to_string(PrefKeys::stationAnswered(s).get(prefs)));
    // Sets unlocked and frees the top buttons, so an info station can be used before its board is
    // built.
    Unlock(0);
    if (InfoStation_Canvas_script* overlay = parent_infostation_script.get()) overlay->Config_state_alreadyUnlocked();
    const PrefKeys::IntKey visited = PrefKeys::stationAnswered(surveyStationNum);
    // Read before it is set to 1, so previouslyAnswered stays false on the first visit and becomes
    // true on later ones.
    if (visited.get(prefs) == 1) {
      previouslyAnswered = true;
      e.log().info("this place previously visited");
    } else {
      e.log().info("this place not yet visited");
      visited.set(prefs, 1);
    }
    if (bgImage) bgImage->setEnabled(false);
  } else if (L <= 1 && !endless) {
    startRoutine(TutorialSlide());
  }

  // Goals are eaten silently when the level has no sound hub.
  if (tv::GameObject* hub = e.findWithTag("AudioFolder")) {
    tv::Transform* child = hub->transform().child(kGridSoundChild);
    tv::AudioSource* src = child ? child->gameObject()->getComponent<tv::AudioSource>() : nullptr;
    goalEatingSound_asource = src;
    if (!src) e.log().warn("grid game: the sound hub has no grid-game source");
  }

  // Text and graphics start invisible; update turns them white, the graphics following the text's
  // colour.
  if (tv::Text* t = instruction_text.get()) t->color = kClear;
  instructionGraphic_imgs.clear();
  if (instructionGraphic_Folder)
    for (tv::Image* img : instructionGraphic_Folder->getComponentsInChildren<tv::Image>(true)) {
      img->color = kClear;
      instructionGraphic_imgs.emplace_back(img);
    }
  const tv::Application* app = e.service<tv::Application>();
  // A mobile build keeps the text from the scene. Without an Application service the platform
  // counts as not mobile.
  if (!(app && app->isMobile()))
    if (tv::Text* t = instruction_text.get()) t->text = "\nEDGE WARP FOR SPEED";

  // A stored 1 gives 9, anything else 30. It has to be set before ShowTimerText, which shows this
  // value minus death_timer.
  death_timerThresh = PrefKeys::easyModeZero_hardModeOne.get(prefs) == 1 ? 9.0f : 30.0f;
  ShowTimerText();

  if (playerRect) {
    playerRectImg_comp = playerRect->getComponent<tv::Image>();
    if (tv::Image* img = playerRectImg_comp.get()) {
      img->color = playerBlockColor;
      img->sprite = player_normal;
    }
  }
  // An entry is added even when an arrow has no image, so index k means the same direction here as
  // in playerRectArrows. BlinkArrows pairs picture k with direction k and would light the wrong
  // arrow if gaps were skipped.
  playerRectArrows_img.clear();
  for (auto& a : playerRectArrows) playerRectArrows_img.emplace_back(imageOf(a));
  playerWarpArrows_rects.clear();
  for (auto& w : playerWarpArrows)
    playerWarpArrows_rects.emplace_back(w ? w->getComponent<tv::RectTransform>() : nullptr);
  minigame_swipe_graphic_script = gameObject()->getComponentInChildren<MiniGame_swipe_graphic_script>(true);

  // Last, so the first column is built after an info station has solved the (still empty)
  // board: on a first visit every dot keeps its unsolved colour.
  if (!atStartMenu) startRoutine(BuildBoard(n, kBoardWidth, kBoardOffsetX, kBoardOffsetY));
}

// Lays out the cells over several frames, then places goals, player and enemies. initialized stays
// false until the end, so input that arrives in between moves nothing.
tv::Routine BlockStealth_parent_script::BuildBoard(int size, float width, float xOffset, float yOffset) {
  tv::Engine& e = engine();
  // The gap is a whole number, with halves going to the even side: 250 / 12 = 20.83 becomes 21,
  // and 250 / 20 = 12.5 becomes 12.
  const float gap = tv::math::roundHalfEven(width / static_cast<float>(size));
  block_gap_size = gap;
  // Player and main goal shrink to nothing while the columns appear; SetupPlayer and SetupGoal
  // give them their sizes back.
  if (playerRect) playerRect->sizeDelta = {0, 0};
  if (goalBlockRect) goalBlockRect->sizeDelta = {0, 0};
  for (auto& w : playerWarpArrows)
    if (w) w->setActive(false);
  for (auto& a : playerRectArrows)
    if (a) a->gameObject()->setActive(false);

  allBlocks.clear();
  topRows.clear();
  bottomRows.clear();
  enemyRows.clear();
  // Gives the centre of a cell. With 10 cells and a gap of 25, column 0 lies at 0 - 125 + 12.5 =
  // -112.5 and column 9 at 112.5; row 0 lies at -112.5 - 35 = -147.5. Indexes outside the board
  // are fine and are used for the warp arrows.
  auto at = [&](int x, int i) {
    return tv::Vec2(gap * x - width / 2 + gap / 2 + xOffset, gap * i - width / 2 + gap / 2 + yOffset);
  };
  if (!orig) e.log().error("grid game: no cell template; the board stays empty");
  for (int x = 0; x < size; ++x) {
    for (int i = 0; i < size && orig; ++i) {
      tv::GameObject* cell = e.clone(orig.get(), transform());
      auto* rt = cell ? cell->getComponent<tv::RectTransform>() : nullptr;
      if (!rt) continue;
      cell->name = "cell_" + std::to_string(x) + "_" + std::to_string(i);
      rt->setAnchoredPosition(at(x, i));
      // At a gap of 25 the cell measures 12.5, and the scale of 0.5 below halves what is shown to
      // 6.25.
      rt->sizeDelta = {gap / 2, gap / 2};
      cell->transform().setLocalScale(tv::Vec3(0.5f, 0.5f, 0.5f));
      allBlocks.emplace_back(rt);
      // Sorts the cell by height. A board of 10 ends with 10 bottom, 10 top and 80 middle cells,
      // the middle ones in runs of 8 per column; PlaceGoals relies on that order to aim at the
      // left or right side.
      if (i == 0)
        bottomRows.emplace_back(rt);
      else if (i == size - 1)
        topRows.emplace_back(rt);
      else
        enemyRows.emplace_back(rt);
    }
    // One column a frame, so opening the overlay never stalls on the whole board.
    co_await tv::wait::endOfFrame();
  }

  startRoutine(ResetTopBottom_Colors());
  for (auto& w : playerWarpArrows)
    if (w) w->setActive(true);
  for (auto& a : playerRectArrows)
    if (a) a->gameObject()->setActive(true);
  // Two cells beyond the board's edges.
  const tv::Vec2 arrowAt[4] = {{0, at(0, size + 1).y}, {0, at(0, -2).y}, {at(-2, 0).x, 0}, {at(size + 1, 0).x, 0}};
  // Arrows 0 and 1 get their height here, and 2 and 3 their side position. Set_WarpArrows later
  // changes just the other coordinate to follow the player.
  for (size_t k = 0; k < playerWarpArrows.size() && k < 4; ++k)
    if (auto* r = playerWarpArrows[k] ? playerWarpArrows[k]->getComponent<tv::RectTransform>() : nullptr)
      r->setAnchoredPosition(arrowAt[k]);

  // The order matters: CreateEnemies hands the extra goals and rows to the groups, so both must
  // exist by then, and the player goes to the end of the sibling order after the goals have done
  // so.
  SetupGoal();
  SetupPlayer();
  CreateEnemies();
  startRoutine(AnimateEnemies());
  if (orig) orig->setActive(false);

  // The cells exist by now, so this second call also gives them the solved colour.
  if (previouslyAnswered) Unlock(0);

  // From here MovePlayer accepts moves.
  initialized = true;
  ShowTimerText();
  startRoutine(Countdown());
  UpdatePossibleMoves();
}

// Colours one cell a frame, bottom row first, so a board of 10 takes 20 frames.
tv::Routine BlockStealth_parent_script::ResetTopBottom_Colors() {
  // Copies: the lists may be rebuilt while this runs.
  std::vector<tv::Ref<tv::RectTransform>> rows = bottomRows;
  rows.insert(rows.end(), topRows.begin(), topRows.end());
  for (auto& cell : rows) {
    if (tv::Image* img = imageOf(cell)) img->color = kEdgeRowCell;
    co_await tv::wait::nextFrame();
  }
}

// A draw of 7.9 gives 7, so b itself comes out just when the draw hits it exactly.
int BlockStealth_parent_script::RandomWholePart(float a, float b) {
  return static_cast<int>(std::floor(engine().random().range(a, b)));
}

int BlockStealth_parent_script::RandomInnerColumn() {
  const float n = static_cast<float>(topRows.size());
  return tv::math::roundToInt(engine().random().range(1.0f, n - 1));
}

void BlockStealth_parent_script::SetupPlayer() {
  tv::RectTransform* player = playerRect.get();
  if (!player || bottomRows.empty()) return;
  const int column = std::clamp(RandomInnerColumn(), 0, static_cast<int>(bottomRows.size()) - 1);
  if (bottomRows[column]) player->setAnchoredPosition(bottomRows[column]->anchoredPosition());

  const float s = block_gap_size / 2;
  player->sizeDelta = {s, s};
  // Same order as playerRectArrows: up, down, left, right. At a gap of 25, s is 12.5 and each
  // arrow sits 22.5 from the block's centre.
  const tv::Vec2 arrowAt[4] = {{0, 1.8f * s}, {0, -1.8f * s}, {-1.8f * s, 0}, {1.8f * s, 0}};
  for (size_t k = 0; k < playerRectArrows.size() && k < 4; ++k)
    if (tv::RectTransform* a = playerRectArrows[k].get()) {
      a->sizeDelta = {1.7f * s, 1.7f * s};
      a->setAnchoredPosition(arrowAt[k]);
    }
  player->transform()->setAsLastSibling();
  for (auto& w : playerWarpArrows) {
    if (!w) continue;
    tv::Transform& t = w->transform();
    // Up to three children are lined up at -s, 0 and s on the arrow's own vertical axis; turning
    // the parent in Set_WarpArrows turns the whole row.
    for (int c = 0; c < 3 && c < t.childCount(); ++c)
      if (auto* rt = t.child(c)->gameObject()->getComponent<tv::RectTransform>()) {
        rt->setAnchoredPosition({0, (c - 1) * s});
        rt->sizeDelta = {2 * s, 2 * s};
      }
  }
  // The final size is larger than the gap between cells: a gap of 25 gives 31.25.
  player->sizeDelta = {2.5f * s, 2.5f * s};
}

// Used for the first layout and after a capture. Two goals may land on the same cell; MovePlayer
// then collects both in one move and the score still adds up.
void BlockStealth_parent_script::PlaceGoals() {
  const int n = static_cast<int>(topRows.size());
  const int middle = static_cast<int>(enemyRows.size());
  if (n == 0 || middle == 0) return;
  auto middleCell = [&](float a, float b) {
    const int k = std::clamp(RandomWholePart(a, b), 0, middle - 1);
    return enemyRows[k] ? enemyRows[k]->anchoredPosition() : tv::Vec2(0);
  };
  if (goalBlockRect) {
    const int column = std::clamp(RandomInnerColumn(), 0, n - 1);
    if (topRows[column]) goalBlockRect->setAnchoredPosition(topRows[column]->anchoredPosition());
  }
  // Indexes 0 to n - 1 lie at the left: on a board of 10 that is the whole first column of 8 and
  // the start of the second. The other side goal draws from 70 to 79, the last column and the end
  // of the one before.
  if (sideGoalBlockRect1) sideGoalBlockRect1->setAnchoredPosition(middleCell(0, static_cast<float>(n - 1)));
  if (sideGoalBlockRect2)
    sideGoalBlockRect2->setAnchoredPosition(middleCell(static_cast<float>(middle - n), static_cast<float>(middle - 1)));
  for (auto& extra : extraGoals)
    if (extra) extra->setAnchoredPosition(middleCell(0, static_cast<float>(middle - 1)));
}

void BlockStealth_parent_script::SetupGoal() {
  const float g = block_gap_size / 2 * 1.8f;
  // Cleared before PlaceGoals, so that call places just the fixed goals; each copy gets its own
  // cell further down.
  extraGoals.clear();
  PlaceGoals();
  sideGoalScore = 0;
  // The main goal shows at the size of the side goals: left at 0 it would never be seen.
  if (goalBlockRect) goalBlockRect->sizeDelta = {g, g};
  for (auto* side : {sideGoalBlockRect1.get(), sideGoalBlockRect2.get()})
    if (side) {
      side->sizeDelta = {g, g};
      side->transform()->setLocalScale(tv::Vec3(1));
    }
  // Counts the main goal and the two side goals. Each copy below adds one, so two copies mean five
  // goals to collect.
  sideGoalsThresh = 3;
  for (auto* goal : {goalBlockRect.get(), sideGoalBlockRect1.get(), sideGoalBlockRect2.get()})
    if (goal) goal->transform()->setAsLastSibling();

  tv::RectTransform* model = sideGoalBlockRect1.get();
  if (!model && goalCount > 0) engine().log().warn("grid game: no side goal to copy; extra goals left out");
  const int middle = static_cast<int>(enemyRows.size());
  for (int k = 0; k < goalCount && model && middle > 0; ++k) {
    tv::GameObject* copy = engine().clone(model->gameObject(), model->transform()->parent());
    auto* rt = copy ? copy->getComponent<tv::RectTransform>() : nullptr;
    if (!rt) continue;
    copy->name = "extraGoal" + std::to_string(k);
    // A copy does not bring the picture along; give it the side goal's.
    if (auto* img = copy->getComponent<tv::Image>())
      if (auto* modelImg = model->getComponent<tv::Image>()) img->sprite = modelImg->sprite;
    rt->sizeDelta = {g, g};
    copy->transform().setLocalScale(tv::Vec3(1));
    const int cell = std::clamp(RandomWholePart(0, static_cast<float>(middle - 1)), 0, middle - 1);
    if (enemyRows[cell]) rt->setAnchoredPosition(enemyRows[cell]->anchoredPosition());
    extraGoals.emplace_back(rt);
    // Raised after the copy is known to exist, so a failed clone does not ask for a goal that is
    // not on the board.
    sideGoalsThresh += 1;
  }
}

// Collected goals come back from kCollected. The copies and sideGoalsThresh stay as they are, so
// the same number has to be collected again.
void BlockStealth_parent_script::ResetGoals() {
  sideGoalScore = 0;
  PlaceGoals();
}

// ---------------------------------------------------------------- solving

void BlockStealth_parent_script::Unlock(int /*givePoint*/) {
  unlocked = true;
  for (auto& cell : allBlocks)
    if (tv::Image* img = imageOf(cell)) img->color = kSolvedCell;
  ChangeUI_Unlocked();
}

void BlockStealth_parent_script::ChangeUI_Unlocked() {
  for (auto& b : top_buttons)
    if (b) b->interactable = true;
  for (auto& icon : lockIcons)
    if (icon) icon->setActive(false);
  for (auto& t : top_button_texts) {
    if (!t) continue;
    t->setActive(true);
    if (auto* text = t->getComponent<tv::Text>()) text->color = tv::Color::white();
  }
}

// ---------------------------------------------------------------- moves

bool BlockStealth_parent_script::Check_if_position_possible(const std::string& command) {
  if (!playerRect) return false;
  // Searching the cells by position makes the edge show up by itself: from x = 112.5 on a board of
  // 10, right asks for 137.5, where no cell lies. The comparison is approximate because positions
  // build up from float steps.
  const tv::Vec2 want = playerRect->anchoredPosition() + stepOf(command) * block_gap_size;
  for (auto& cell : allBlocks)
    if (cell && tv::math::approxEqual(cell->anchoredPosition(), want)) return true;
  return false;
}

// The flags must be fresh before Set_WarpArrows reads them; BlinkArrows uses them as well.
void BlockStealth_parent_script::UpdatePossibleMoves() {
  upPossible = Check_if_position_possible("up");
  downPossible = Check_if_position_possible("down");
  leftPossible = Check_if_position_possible("left");
  rightPossible = Check_if_position_possible("right");
  Set_WarpArrows();
}

void BlockStealth_parent_script::MovePlayer(const std::string& command) {
  if (!initialized || killed) return;
  tv::RectTransform* player = playerRect.get();
  const tv::Vec2 step = stepOf(command);
  if (!player || step == tv::Vec2(0)) return;

  // Distance from one edge to the other: (10 - 1) * 25 = 225, so a step right from 112.5 lands on
  // -112.5. The board is square, so the same length serves vertical moves.
  const float wrap = static_cast<float>(horiz_num - 1) * block_gap_size;
  if (Check_if_position_possible(command))
    player->setAnchoredPosition(player->anchoredPosition() + step * block_gap_size);
  else
    player->setAnchoredPosition(player->anchoredPosition() - step * wrap);

  const tv::Vec2 at = player->anchoredPosition();
  std::vector<tv::RectTransform*> goals = {sideGoalBlockRect1.get(), sideGoalBlockRect2.get(), goalBlockRect.get()};
  for (tv::RectTransform* extra : tv::alive(extraGoals)) goals.push_back(extra);
  for (tv::RectTransform* goal : goals) {
    if (!goal || !tv::math::approxEqual(goal->anchoredPosition(), at)) continue;
    goal->setAnchoredPosition(kCollected);
    sideGoalScore += 1;
    // Two of these routines at once would fight over the block's scale and sprite. Stopping one
    // midway is fine, as the new one sets both from its start.
    if (goalEatenRoutine_) stopRoutine(goalEatenRoutine_);
    goalEatenRoutine_ = startRoutine(GoalEaten());
  }
  // Tested before the enemies answer: once unlocked is set EnemiesTurn starts no capture, so
  // taking the last goal wins even if a group reaches the block in the same turn.
  if (sideGoalScore == sideGoalsThresh) Unlock(0);

  startRoutine(EnemiesTurn());
  UpdatePossibleMoves();
  if (MiniGame_swipe_graphic_script* hint = minigame_swipe_graphic_script.get()) hint->Interacted_HideTutorial();
}

void BlockStealth_parent_script::Set_WarpArrows() {
  auto show = [&](int k, bool on, float x, float y, bool keepY, float angle) {
    if (k >= static_cast<int>(playerWarpArrows.size()) || !playerWarpArrows[k]) return;
    playerWarpArrows[k]->setActive(on);
    if (!on) return;
    if (tv::RectTransform* r =
            k < static_cast<int>(playerWarpArrows_rects.size()) ? playerWarpArrows_rects[k].get() : nullptr) {
      const tv::Vec2 p = r->anchoredPosition();
      r->setAnchoredPosition(keepY ? tv::Vec2(x, p.y) : tv::Vec2(p.x, y));
    }
    playerWarpArrows[k]->transform().setLocalEulerAngles({0, 0, angle});
  };
  // Everything is switched off first, then each blocked direction switches its pair on. In a
  // corner both pairs show.
  for (int k = 0; k < 4; ++k) show(k, false, 0, 0, true, 0);
  if (!playerRect) return;
  const tv::Vec2 p = playerRect->anchoredPosition();
  if (!upPossible) {
    // Both ends of the wrap are marked, in the player's column. The angles suit a picture that
    // points up at 0: 90 turns it left, 180 down and 270 right.
    show(0, true, p.x, 0, true, 0);
    show(1, true, p.x, 0, true, 0);
  }
  if (!downPossible) {
    show(0, true, p.x, 0, true, 180);
    show(1, true, p.x, 0, true, 180);
  }
  if (!leftPossible) {
    show(2, true, 0, p.y, false, 90);
    show(3, true, 0, p.y, false, 90);
  }
  if (!rightPossible) {
    show(2, true, 0, p.y, false, 270);
    show(3, true, 0, p.y, false, 270);
  }
}

tv::Routine BlockStealth_parent_script::GoalEaten() {
  if (tv::AudioSource* src = goalEatingSound_asource.get()) {
    src->pitch = 1;
    src->play();
  }
  if (tv::Image* img = playerRectImg_comp.get()) img->sprite = player_smile;
  float f = 0;
  // Shrinks the block from 2.5 to normal size in 77 steps of at least 0.01 s each.
  while (f < 1) {
    if (tv::RectTransform* p = playerRect.get()) p->transform()->setLocalScale(tv::Vec3(tv::math::lerp(2.5f, 1.0f, f)));
    f += 0.013f;
    co_await tv::wait::realSeconds(0.01f);
  }
  // The last step in the loop has f = 0.988 and a scale of about 1.02, so the exact value is set
  // here.
  if (tv::RectTransform* p = playerRect.get()) p->transform()->setLocalScale(tv::Vec3(1));
  if (tv::Image* img = playerRectImg_comp.get()) img->sprite = player_normal;
}

// ---------------------------------------------------------------- input

namespace {
// The move two axis readings ask for: the larger one wins, equal ones (both 0 too) ask nothing.
const char* Direction(float h, float v) {
  if (std::fabs(h) > std::fabs(v)) return h > 0 ? "right" : "left";
  if (std::fabs(h) < std::fabs(v)) return v > 0 ? "up" : "down";
  return nullptr;
}
}  // namespace

void BlockStealth_parent_script::NoteTappedKey() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  if (const char* d = Direction(in->getAxisKeysDown("Horizontal"), in->getAxisKeysDown("Vertical"))) tappedKey_ = d;
}

bool BlockStealth_parent_script::ReadStickAndPad() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return false;
  bool asked = false;
  auto move = [&](const char* command) {
    MovePlayer(command);
    asked = true;
  };
  const char* held = Direction(in->getAxisRaw("Horizontal"), in->getAxisRaw("Vertical"));
  // Keys and stick are one source: one move a read, a tap standing in when nothing is held.
  const char* keys = held ? held : tappedKey_;
  // Dropped even when a held direction was used, so the same key press does not cause a second
  // move at the next read.
  tappedKey_ = nullptr;
  if (keys) move(keys);
  // The pad is read in addition to keys and stick, so one read can make two moves. Equal readings
  // on both axes ask for nothing.
  if (!is_OSX) {
    const float x = in->getAxisRaw("DPadX"), y = in->getAxisRaw("DPadY");
    if (std::fabs(x) > std::fabs(y)) {
      if (x > 0)
        move("right");
      else if (x < 0)
        move("left");
    }
    if (std::fabs(y) > std::fabs(x)) {
      if (y > 0)
        move("up");
      else if (y < 0)
        move("down");
    }
  }
  return asked;
}

void BlockStealth_parent_script::ReadSwipe() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  if (in->getMouseButtonDown(0)) {
    mouseDownPos = in->mousePosition();
    swipePressed_ = true;
  }
  if (!in->getMouseButtonUp(0)) return;
  mouseUpPos = in->mousePosition();
  // A release whose press came before the board was ready has nothing to measure from.
  if (!swipePressed_) return;
  swipePressed_ = false;
  // Stands in when neither service can tell the screen width.
  float screenWidth = 1280;
  if (const tv::UiService* ui = tv::UiService::of(engine()))
    screenWidth = static_cast<float>(ui->screenWidth());
  else if (const tv::Application* app = engine().service<tv::Application>())
    screenWidth = static_cast<float>(app->screenWidth());
  const tv::Vec2 d = mouseUpPos - mouseDownPos;
  // At a width of 1280 the limit is 38.4, so a shorter drag counts as a tap and moves nothing. A
  // drag of equal width and height is taken as vertical.
  if (glm::length(d) <= kSwipeMinFraction * screenWidth) return;
  if (std::fabs(d.x) > std::fabs(d.y))
    MovePlayer(d.x > 0 ? "right" : "left");
  else
    MovePlayer(d.y > 0 ? "up" : "down");
}

// Arrows are lit for 0.25 s and clear for the next 0.25 s. Directions that would wrap are left
// out; the warp arrows mark those.
void BlockStealth_parent_script::BlinkArrows(float dt) {
  playerRectColorTimer += dt;
  const bool possible[4] = {upPossible, downPossible, leftPossible, rightPossible};
  if (playerRectColorTimer < playerRectColorTimer_Thresh) {
    for (size_t k = 0; k < playerRectArrows_img.size() && k < 4; ++k)
      if (possible[k] && playerRectArrows_img[k]) playerRectArrows_img[k]->color = playerBlockColor;
    return;
  }
  for (auto& img : playerRectArrows_img)
    if (img) img->color = kClear;
  if (playerRectColorTimer >= 2 * playerRectColorTimer_Thresh) playerRectColorTimer = 0;
}

void BlockStealth_parent_script::update() {
  // A scaled delta would stand still while the level's clock is stopped, and after one move
  // readyForJoystickInput would stay false.
  const float dt = engine().time().unscaledDeltaTime();
  // The pace starts with a move: an idle poll restarting it would swallow a quick key tap that
  // happened to fall inside the pause.
  NoteTappedKey();
  if (readyForJoystickInput && ReadStickAndPad()) {
    timer_ = 0;
    readyForJoystickInput = false;
  }
  // No overlay above (a board on its own) means nothing to wait for.
  InfoStation_Canvas_script* overlay = parent_infostation_script.get();
  if (!overlay || overlay->readyToPlay) ReadSwipe();

  if (tv::Text* t = instruction_text.get()) {
    t->color = tv::Color::white();
    for (auto& img : instructionGraphic_imgs)
      if (img) img->color = t->color;
  }
  timer_ += dt;
  // While idle timer_ just keeps growing, so the first move after a pause is taken at once. Swipes
  // do not wait for this flag.
  if (timer_ > kInputPace) readyForJoystickInput = true;
  BlinkArrows(dt);
}

// ---------------------------------------------------------------- countdown and tutorial

void BlockStealth_parent_script::ShowTimerText() {
  tv::Text* t = timerText.get();
  if (!t) return;
  const float r = death_timerThresh - death_timer;
  // The last tick can carry death_timer slightly past the threshold, and the remainder would then
  // be negative.
  t->text = r <= 0 ? "00.00" : tv::format::padded(r, 2, 2);
  t->color = r > 5 ? tv::Color::white() : tv::Color::red();
}

tv::Routine BlockStealth_parent_script::Countdown() {
  while (sideGoalScore == 0) co_await tv::wait::realSeconds(kTick);
  for (;;) {
    co_await tv::wait::realSeconds(kTick);
    if (killed || death_timer >= death_timerThresh) break;
    // The bar empties from 1 to 0: with a threshold of 9, an elapsed 3 leaves about 0.67.
    if (tv::Image* fill = timer_block.get()) fill->fillAmount = 1 - death_timer / death_timerThresh;
    // A fixed amount per tick: the clock shows pressure, not wall time.
    death_timer += kTick;
    ShowTimerText();
  }
}

tv::Routine BlockStealth_parent_script::TutorialSlide() {
  float f = 0;
  for (;;) {
    co_await tv::wait::realSeconds(0.01f);
    tv::GameObject* canvas = staticCanvasMinigame.get();
    if (!canvas) co_return;
    // Decided before the move, so the closing pass puts both children at exactly 200 and then ends
    // the routine.
    const bool done = f > 1;
    const float x = done ? 200.0f : tv::math::lerp(-250.0f, 200.0f, f);
    for (int c = 1; c <= 2 && c < canvas->transform().childCount(); ++c)
      if (auto* rt = canvas->transform().child(c)->gameObject()->getComponent<tv::RectTransform>()) {
        const tv::Vec2 p = rt->anchoredPosition();
        rt->setAnchoredPosition({x, p.y});
      }
    if (done) co_return;
    f += 0.02f;
  }
}

// ---------------------------------------------------------------- enemies

void BlockStealth_parent_script::CreateEnemies() {
  // The vector owns the groups, so clearing it destroys those from before.
  movingEnemies.clear();
  const tv::Vec2 cell{block_gap_size / 2, block_gap_size / 2};
  for (int k = 0; k < num_enemies; ++k)
    movingEnemies.push_back(std::make_unique<MovingEnemy>(transform(), enemyRows, topRows, playerRect,
                                                          sideGoalBlockRect1, sideGoalBlockRect2, extraGoals, cell,
                                                          enemyBlock_sprite));
}

// Animation and colour follow this 0.1 s beat, while Move is called from EnemiesTurn in answer to
// a player move.
tv::Routine BlockStealth_parent_script::AnimateEnemies() {
  for (;;) {
    co_await tv::wait::realSeconds(0.1f);
    for (auto& group : movingEnemies) {
      group->AnimateBlocks();
      group->chooseColor();
    }
  }
}

tv::Routine BlockStealth_parent_script::EnemiesTurn() {
  for (auto& group : movingEnemies) {
    // The group moves before Check_PlayerDead, so the test uses its new place against the player's
    // new one.
    group->Move();
    group->chooseColor();
    if (group->Check_PlayerDead() && !unlocked) startRoutine(Captured());
  }
  co_await tv::wait::realSeconds(0.1f);
}

// Cells flash after 0.7 s, dim at 5.7 s and the board resets at 25.7 s. killed is true throughout,
// so MovePlayer drops moves and Countdown ends.
tv::Routine BlockStealth_parent_script::Captured() {
  killed = true;
  co_await tv::wait::realSeconds(kCaptureFlashDelay);
  for (auto& cell : allBlocks)
    if (tv::Image* img = imageOf(cell)) img->color = unlocked ? tv::Color::green() : tv::Color::red();
  co_await tv::wait::realSeconds(kCaptureDimDelay);
  for (auto& cell : allBlocks)
    if (tv::Image* img = imageOf(cell)) {
      img->setEnabled(true);
      img->color = kDimmedCell;
    }
  co_await tv::wait::realSeconds(kCaptureResetDelay);
  killed = false;
  Reset();
}

void BlockStealth_parent_script::Reset() {
  SetupPlayer();
  startRoutine(ResetTopBottom_Colors());
  ResetGoals();
  // Number of middle cells in a column, without top and bottom row: 8 on a board of 10.
  const int rowCount = horiz_num - 2;
  for (auto& group : movingEnemies) group->ResetStartEndPos(rowCount);
}
