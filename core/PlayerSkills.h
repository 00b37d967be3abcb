#pragma once
// The avatar's saved skill levels and the tuning values the rest of the game reads through it.
// The tuning is fixed: the levels only change what the upgrade screen and the hack device show.
#include "engine/core/Component.h"

class PlayerSkills : public tv::Behaviour {
 public:
  static constexpr float kMinLevel = 1.0f;
  static constexpr float kMaxLevel = 13.0f;

  float hackLevel = 1.0f;
  float rewindLevel = 1.0f;
  float slowmoLevel = 1.0f;  // the reflex level, saved as "reflexLevel"
  float timer = 0.0f;
  float reflexVal = 0.4f;  // time scale detection eases toward; tutorial checkpoints change it

  // Hack progress in percent per second, for robots, turrets and terminals.
  static float RobotHackSpeed() { return 35.0f; }
  static float TerminalHackSpeed() { return 8.75f; }
  // Seconds to fill the rewind meter, and seconds of recorded history.
  static float RewindChargeTime() { return 10.0f; }
  static float RewindLength() { return 8.5f; }
  static float ReflexLength() { return 2.5f; }
  float ReflexAmount() const { return reflexVal; }

  // Reads the three level preferences, clamps them to 1..13 and writes them back.
  void UpdateSkillPoints();
  void Set_Tutorial_ReflexVal(float reflex_val_arg) { reflexVal = reflex_val_arg; }
  // A hacked turret reports here; skills do not grow from it.
  void SkillIncrement() {}
  // Erases every saved value. A debug action only.
  void WipePlayerData_DebugOnly();
  // Copies the saved levels into the fields without changing the store.
  void ReadLevels();

  void awake() override;
  void update() override;
};
