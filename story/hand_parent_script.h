#pragma once
// A giant hand of the trainyard dream. Switched on by the yard's trigger, it appears 22 to 27
// units behind the avatar (-x) and sweeps along +x (or, with followPlayer, chases the avatar on
// the navigation mesh). While any hand is on the avatar counts as seen and the HUD's rewind
// button is hidden; when the last hand goes off or away, both come back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
class backToReality;
namespace tv {
class NavMeshAgent;
}

class hand_parent_script : public tv::Behaviour {
 public:
  static constexpr float kSweepSpeed = 4.35f;  // units per second along +x
  static constexpr float kBehindMin = 22, kBehindMax = 27;

  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::GameObject> hand_reference;
  bool followPlayer = false;
  tv::Ref<tv::GameObject> rewindButton_obj;  // the HUD's "RewindButton", while this hand keeps it hidden
  tv::Ref<backToReality> dream;              // the controller of the hand's scene

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  // Agent speed random in [3, 4.5] every 0.5 s of game time; nothing starts it.
  tv::Routine Speed_Jitter();

 private:
  bool counted_ = false;
  tv::Vec3 placed_{0};
};
