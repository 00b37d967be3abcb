#pragma once
// The grid stealth mini-game that guards a security terminal (and shows, already solved, in an
// info station). A square board of dots on the overlay's canvas: the player's block starts on
// the bottom row and collects every goal while square groups of red blocks sweep across the
// middle band; moving off an edge wraps to the opposite edge. Each player move is answered by
// one step of every enemy group. Everything runs on real time: the level's clock is stopped
// while the overlay is up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class AudioSource;
class Button;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace tv

class InfoStation_Canvas_script;
class MiniGame_swipe_graphic_script;

class BlockStealth_parent_script : public tv::Behaviour {
 public:
  class MovingEnemy;  // one sweeping group of enemy blocks (MovingEnemy.h)

  // Layout of the board on the canvas.
  static constexpr float kBoardWidth = 250;
  static constexpr float kBoardOffsetX = 0;
  static constexpr float kBoardOffsetY = -35;
  // Boards stop growing at 50 x 50 (level 204): far beyond that the dots of a 250-unit board
  // would merge into one spot.
  static constexpr int kMaxBoardSize = 50;
  static constexpr int kMaxLevel = (kMaxBoardSize - 10) * 5 + 4;
  static constexpr float kInputPace = 0.15f;
  static constexpr float kSwipeMinFraction = 0.03f;  // of the screen width
  static constexpr float kCaptureFlashDelay = 0.7f;
  static constexpr float kCaptureDimDelay = 5;
  static constexpr float kCaptureResetDelay = 20;

  BlockStealth_parent_script();
  ~BlockStealth_parent_script() override;

  // ----- set by the scene
  tv::Ref<tv::GameObject> orig;  // the cell template
  tv::Ref<tv::RectTransform> playerRect;
  std::shared_ptr<tv::Sprite> player_normal, player_smile;
  tv::Ref<tv::RectTransform> goalBlockRect, sideGoalBlockRect1, sideGoalBlockRect2;
  std::vector<tv::Ref<tv::RectTransform>> playerRectArrows;  // up, down, left, right
  std::vector<tv::Ref<tv::GameObject>> playerWarpArrows;     // 0, 1 vertical wrap; 2, 3 horizontal
  std::shared_ptr<tv::Sprite> enemyBlock_sprite;
  std::vector<tv::Ref<tv::Button>> top_buttons;
  std::vector<tv::Ref<tv::GameObject>> lockIcons;
  std::vector<tv::Ref<tv::GameObject>> top_button_texts;
  tv::Ref<tv::Text> instruction_text;
  tv::Ref<tv::GameObject> instructionGraphic_Folder;
  tv::Ref<tv::Image> bgImage;
  tv::Ref<tv::Image> timer_block;
  tv::Ref<tv::Text> timerText;
  tv::Ref<tv::GameObject> staticCanvasMinigame;

  // ----- board state
  int levelNum = 0;
  int horiz_num = 0, vert_num = 0;
  int num_enemies = 0;
  int goalCount = 0;
  float block_gap_size = 0;
  // Column by column from the left, bottom up within a column.
  std::vector<tv::Ref<tv::RectTransform>> allBlocks, topRows, bottomRows, enemyRows;
  std::vector<tv::Ref<tv::RectTransform>> extraGoals;
  int sideGoalScore = 0;
  int sideGoalsThresh = 3;
  std::vector<std::unique_ptr<MovingEnemy>> movingEnemies;

  bool initialized = false;
  bool unlocked = false;  // solved: polled by the terminal
  bool killed = false;    // caught, until the board resets: polled by the terminal
  bool previouslyAnswered = false;
  bool atStartMenu = false;  // written by the overlay before start: no board is built
  bool upPossible = false, downPossible = false, leftPossible = false, rightPossible = false;

  bool readyForJoystickInput = true;
  float timer_ = 0;
  float playerRectColorTimer = 0;
  float playerRectColorTimer_Thresh = 0.25f;
  tv::Color playerBlockColor{0, 1, 0, 1};
  float death_timer = 0;
  float death_timerThresh = 9;
  tv::Vec2 mouseDownPos{0}, mouseUpPos{0};
  bool is_OSX = false;

  tv::Ref<tv::AudioSource> goalEatingSound_asource;
  tv::Ref<InfoStation_Canvas_script> parent_infostation_script;
  tv::Ref<MiniGame_swipe_graphic_script> minigame_swipe_graphic_script;
  tv::Ref<tv::Image> playerRectImg_comp;
  std::vector<tv::Ref<tv::Image>> playerRectArrows_img;
  std::vector<tv::Ref<tv::RectTransform>> playerWarpArrows_rects;
  std::vector<tv::Ref<tv::Image>> instructionGraphic_imgs;
  int surveyStationNum = 0;

  // ----- operations
  // Solves the board (the argument is not used).
  void Unlock(int givePoint);
  void ChangeUI_Unlocked();
  // "up", "down", "left" or "right": one player move and the enemies' answer.
  void MovePlayer(const std::string& command);
  // A cell lies exactly one step away in that direction.
  bool Check_if_position_possible(const std::string& command);
  void SetupPlayer();
  void SetupGoal();
  void ResetGoals();
  tv::Routine ResetTopBottom_Colors();
  void Set_WarpArrows();
  void CreateEnemies();
  // After a capture: fresh start, goals and routes.
  void Reset();

  void start() override;
  void update() override;

 private:
  int ReadLevel();
  tv::Routine BuildBoard(int size, float width, float xOffset, float yOffset);
  tv::Routine Countdown();
  tv::Routine TutorialSlide();
  tv::Routine GoalEaten();
  tv::Routine AnimateEnemies();
  tv::Routine EnemiesTurn();
  tv::Routine Captured();
  void ShowTimerText();
  void UpdatePossibleMoves();
  bool ReadStickAndPad();  // true when it asked for a move
  // Keeps the direction of an axis key that went down this frame until the next read.
  void NoteTappedKey();
  void ReadSwipe();
  void BlinkArrows(float dt);
  // The whole part of a random value from a to b, both ends possible.
  int RandomWholePart(float a, float b);
  // A random column from 1 to N - 1, the ends half as likely.
  int RandomInnerColumn();
  void PlaceGoals();

  tv::RoutineHandle goalEatenRoutine_;
  // A key of "Horizontal" or "Vertical" that went down since the last read, as a move: it counts
  // at the next read even when it is up again by then (a tap shorter than a frame, or one made
  // during the pause after a move). Null when none did.
  const char* tappedKey_ = nullptr;
  bool swipePressed_ = false;
};
