#pragma once
// A zone's sliding double door. It opens while the player is close and its gate (the
// LevelEnd_continuous on its parent) is open, or always in memory levels, and turns solid behind
// the player. A zone's exit door also times the zone from the player's way in through the entry
// door, types the time, rank and record on its panel on the way out, then three achievement
// lines, and saves the zone's best time and flags.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class AudioSource;
class BoxCollider;
class Text;
struct Sprite;
}  // namespace tv
class CubeMover;
class Input_script;
class LevelEnd_continuous;
class UI_script;

class doorScript : public tv::Behaviour {
 public:
  static constexpr int kOpenLayer = 21;

  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::GameObject> door1, door2;
  tv::Vec3 door1_closedPos{0, 0, -1.25f}, door1_openPos{0, 0, -4.5f};
  tv::Vec3 door2_closedPos{0, 0, 1.25f}, door2_openPos{0, 0, 4.5f};
  float door1_lerp = 0, door2_lerp = 0;
  float doorSpeedMultiplier = 3;
  tv::Ref<LevelEnd_continuous> parent_script;
  bool NoLockNeeded = false;  // memory level: the door ignores the gate
  bool playerClose = false;
  tv::Ref<tv::AudioSource> doorOpen, doorClose;
  bool firstEntered = false;
  bool firstExited = false;
  float timer = 0;  // zone time, real seconds
  tv::Ref<Input_script> input_script;
  int sceneNumber = 0;  // the zone number
  tv::Ref<doorScript> levelEntryDoor;
  tv::Ref<tv::GameObject> overviewCanvas;
  tv::Ref<tv::Text> timerAtExit_textComp;
  tv::Ref<UI_script> ui_script;
  bool AtInfiniteScene = false, AtEditorScene = false;
  bool hardMode = false;
  bool undetected = true;      // cleared when the living player is seen in the zone
  bool noRewind = true;        // cleared when a rewind starts
  bool perfectHacking = true;  // cleared by a failed terminal mini-game of this scene
  bool linkedToInputScript = false;
  std::shared_ptr<tv::Sprite> check_sprite, uncheck_sprite;
  bool achievementText_running = false;
  bool isPuzzleLevelExit = false;  // no zone label in memory levels
  tv::Ref<tv::BoxCollider> boxCol;
  float doorTimer = 0;  // scaled seconds since the player passed the door

  static std::string Parse_Timer_To_String(float time);
  // Takes the object tagged "Player" as the door's avatar (after a level was built at run time).
  void FetchPlayer();
  bool return_firstEntered() const { return firstEntered; }
  void ShowAchievements();
  // The zone's result on the panel: flags and best time saved, time, rank and record line typed.
  void Show_TimerAtExit();
  // Row 63's zone word for a language ("Zone(#)": part 0, or part 2 in Arabic and Chinese).
  static std::string ZoneWord(const std::string& row, const std::string& languageCode);

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;
  void onTriggerStay(tv::Collider& other) override;
  void onTriggerExit(tv::Collider& other) override;

 private:
  bool canOpen() const;
  bool isPlayer(const tv::Collider& c) const;
  void saveFlags();
  tv::Routine Show_Text_LetterByLetter(std::string text, tv::Ref<tv::Text> target, bool achievement);
  tv::Routine achievementLines();
  tv::Text* panelText(int child) const;
  tv::Ref<tv::GameObject> panelChild(int child) const;
  bool noHudLogged_ = false;
  bool noGateLogged_ = false;
};
