#pragma once
// The campaign's checkpoints (tag "CheckpointSys"): its children are the spawn points, in order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Checkpoint_Loader_system : public tv::Behaviour {
 public:
  // Where the saved checkpoint puts the avatar.
  tv::Vec3 GetChosenLoadPoint() const;
};
