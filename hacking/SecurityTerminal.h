#pragma once
// A hackable security terminal (tag "Collectible"). While the avatar stays within 3 units and the
// hack input is held, its meter fills to 99 %; meanwhile a flickering line joins it, the avatar's
// hack device and a nearby robot, and every 2 s it sends the nearest free robot of its section
// to where the avatar stands and leaves the decoy there. At 99 % it opens the grid mini-game over
// the stopped level; a win unlocks it (and the level exit once its whole group is unlocked), a
// loss relocks it. It records its meter every physics step and shows any recorded frame.
#include <memory>
#include <string>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Input_script;
class CubeMover;
class PlayerSkills;
class hackButton;
class AudioScript;
class dummyPlayer_script;
class enemySc;
class BlockStealth_parent_script;
namespace tv {
class AsyncOperation;
class AudioSource;
class Image;
class LineRenderer;
class Material;
class SpriteRenderer;
class Text;
struct Sprite;
}  // namespace tv

class SecurityTerminal : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr int kMiniGameBuildIndex = 10;  // the "InfoTerminal" overlay
  static inline int circlePoints = 30;
  static inline float top_spinSpeed_slow = 50;
  static inline float top_spinSpeed_fast = 175;

  // Set in the scene.
  tv::Ref<tv::Image> lockImage;
  std::shared_ptr<tv::Sprite> unlockSprite, lockedSprite;
  tv::Ref<tv::Text> percentageText;
  tv::Ref<tv::GameObject> hackSprite;
  tv::Ref<tv::SpriteRenderer> hackSprite_sr;
  tv::Ref<tv::GameObject> spinningObj;
  tv::Ref<tv::GameObject> audio_engage, audio_loop;
  tv::Ref<tv::AudioSource> hack_engage, hack_loop;
  tv::Ref<tv::GameObject> AI_text_obj;
  tv::Ref<tv::Text> AI_text_comp;
  std::shared_ptr<tv::Material> hackLine_mat;
  tv::Ref<tv::GameObject> activatableObject;
  tv::Ref<tv::GameObject> transferDot;
  tv::Ref<tv::SpriteRenderer> sr;

  // Meter.
  float percentage = 0;
  float distanceThreshold = 3;
  float distance = 100;
  float hackSpeedMultiplier = 20;
  bool unlocked = false;
  bool unlocking = false;
  bool started = false;
  bool miniGameLoaded = false;
  bool recalling = false;
  bool endHack = false;
  float endHackCounter = 0;
  bool notifyNearBotEnabled = true;
  float nearbotTimer = 0;

  // The group and the section's robots.
  std::vector<tv::Ref<tv::GameObject>> terminal_objects;
  std::vector<tv::Ref<SecurityTerminal>> terminal_scripts;
  tv::Ref<tv::GameObject> endPyramid;
  bool endPyramidUnlocked = false;
  std::vector<tv::Ref<tv::GameObject>> enemies;
  std::vector<tv::Ref<enemySc>> enemies_scripts;
  tv::Ref<tv::GameObject> nearBot;
  tv::Ref<tv::GameObject> notifiedNearBot;

  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<PlayerSkills> skill_script;
  tv::Ref<Input_script> input_script;
  tv::Ref<hackButton> hackButton_script;
  tv::Ref<AudioScript> audioScript;
  tv::Ref<dummyPlayer_script> dummy_script;
  tv::Ref<tv::GameObject> hackDeviceModel;

  // Link line.
  tv::Ref<tv::LineRenderer> lr;
  int lineCount = 12;
  float lineHeight = 3.3f;
  float dotLerp = 0;

  // Range circles.
  tv::Ref<tv::LineRenderer> circle_1, circle_2, circle_3;
  tv::Color activeColor{1, 1, 1, 0.5f};
  tv::Color disabledColor{1, 1, 1, 0.02f};
  tv::Vec3 terminalPos{0};

  float hackCircleFullScale = 1.12f;
  float hackCirlceStartSize = 0.35f;
  float top_spinAngle = 0;

  // Hack text.
  std::string hackingText;
  std::string finishedText;
  std::vector<char> charArray;
  bool AI_text_shown = false;

  std::string audioCommand;

  // Rewind.
  int pastFrames = 450;
  RewindHistory<float> pastPercentages;
  RewindHistory<uint8_t> pastMiniGames;  // bytes: a history of bool hands out no references
  RewindHistory<uint8_t> pastUnlockedBools;

  void ReLock();
  void CountHackedTerminals();
  void PlayHack(const std::string& command);
  void ShowFinishedText();
  void NotifyNearBot();
  void Find_ExitDoor_In_SameScene();
  tv::Routine Load_One_MiniGameScene();
  tv::Routine MiniGameChecker();

  void ResetPastFrames() override;
  void InitiateRecall(int frameNum) override;
  void ExitRecall() override;
  RewindRole Role() const override;

  // The meter as the read-out shows it: the nearest whole number, halves to even.
  static int ShownPercent(float percentage);
  static std::string PercentText(float percentage);
  // The next of the 25 decorative tokens joined four at a time.
  static std::string RandomHackText(tv::Engine& e);

  // A mini-game load is waiting or running for this terminal. Kept apart from the histories, so
  // a rewind never makes the same hack open a second one.
  bool MiniGamePending() const { return miniGamePending_; }

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  void findGroupAndRobots();
  void makeLinkLine();
  void makeRangeCircles();
  void drawHackingLine(float dt);
  void drawIdleLine();
  void drawEndLine();
  void cutLine();
  void setCircleColors(const tv::Color& c);
  void setLockSprite(const std::shared_ptr<tv::Sprite>& s);
  void setText(const std::string& s);
  tv::Vec3 devicePoint() const;
  void typeHackText();
  tv::Routine shuffleHackText();
  void settleRelock();
  void settleFailure();
  void settleSuccess();

  bool miniGamePending_ = false;
  tv::RoutineHandle typingHandle_, shuffleHandle_, checkerHandle_;
  std::shared_ptr<tv::AsyncOperation> loadOp_;
};
