#pragma once
// The campaign's checkpoints (tag "CheckpointSys"): its direct children are the checkpoints, in
// order, and a checkpoint's index is its place among them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class PlayerSkills;

class Checkpoint_Loader_system : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> tutorialObj;  // shown only at the first checkpoints
  tv::Ref<PlayerSkills> player_skills_script;

  // Detection slow-motion amount at a checkpoint (lower is slower).
  static float ReflexValForCheckpoint(int checkpoint);

  // Where the saved checkpoint puts the avatar: the saved index clamped to the checkpoints;
  // without checkpoints the avatar's own position, so it stays where it is.
  tv::Vec3 GetChosenLoadPoint() const;
  // The saved index clamped to the checkpoints (0 without any): the one the avatar spawns on.
  int ChosenIndex() const;
  void Check_Tutorial();

  void awake() override;
};
