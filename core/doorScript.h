#pragma once
// A zone's exit door. It registers itself with Input_script; a rewind clears its no-rewind flag.
#include "engine/core/Component.h"

class doorScript : public tv::Behaviour {
 public:
  bool noRewind = true;
  // Cleared when the avatar is seen in the zone.
  bool undetected = true;
  // A memory-level door ignores the gate.
  bool NoLockNeeded = false;
  // Cleared by a security terminal of the door's scene whose mini-game failed.
  bool perfectHacking = true;
  tv::Ref<tv::GameObject> player;

  // Takes the object tagged "Player" as the door's avatar (after a level was built at run time).
  void FetchPlayer();
  void awake() override { FetchPlayer(); }
};
