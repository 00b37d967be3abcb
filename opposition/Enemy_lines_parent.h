#pragma once
// A robot's sight: the object among the robot's children whose children are its rays. Every third
// physics step it casts one ray, in turn. playerDetected is a one-physics-step pulse for each
// sighting of the avatar (or of the decoy), which the robot turns into an alert and the avatar
// into its detected state.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class enemy_lines;

class Enemy_lines_parent : public tv::Behaviour {
 public:
  // Physics steps per cast.
  static constexpr int lineUpdateFrequency = 3;

  bool playerDetected = false;
  // The last sighting was of the decoy; true also before any sighting.
  bool seeingDummy = true;
  tv::Vec3 playerLastLocation{0};
  std::vector<tv::Ref<enemy_lines>> enemy_lines_children;
  int currentLineNum = 0;
  // Steps since the last cast; starts at random so robots spread over the three steps.
  int lineUpdateCounter = 0;
  tv::Ref<tv::GameObject> player_obj;

  // Casts the current ray and moves on to the next one.
  void CheckLine_IncrementIndex();
  // A ray saw the avatar or the decoy at `position`; `angle` is that ray's local yaw.
  void UpdatePlayerLocation(tv::Vec3 position, float angle);
  void CheckDummyTrue(bool dummy) { seeingDummy = dummy; }
  // Every ray drops to zero reach (seeing nothing at once) and grows back from there.
  void Unhack_GradualLine();
  // Every ray reaches full length from its next cast.
  void LinesLengthsToFull();
  // The avatar's transform, or null when there is no avatar.
  tv::Transform* Return_PlayerTrans();
  // Collects the rays below this object again (scenes that add rays late).
  void CollectLines();

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  tv::Routine detection();
  bool warnedNoLines_ = false;
};
