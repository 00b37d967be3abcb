#pragma once
// A smoke trigger inside a dream: the avatar walking in sets off smoke and a screen glitch, and
// 2 s of game time later it stands somewhere else (the trigger's position plus
// `teleport_destination`). Unlike the dream teleport it leaves the move target and the rewind
// histories alone. The graveyard's variant turns solid at entry and starts the graveyard event
// (the "Start_TriggerEvent" handler of the TrippyArea component on `trippyArea_script`).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "story/DreamTeleport.h"

namespace tv {
class Collider;
class GameObject;
}  // namespace tv

class smoke_and_glitch : public tv::Behaviour {
 public:
  static constexpr float secondsToTeleport = 2;

  tv::Ref<tv::GameObject> particleSys;  // optional smoke
  tv::Vec3 teleport_destination{0};     // offset from the trigger's position
  float glitchTimer = 2;
  bool disableSelfAfter = false;
  bool graveyard = false;
  tv::Ref<tv::GameObject> trippyArea_script;  // the object carrying the graveyard's TrippyArea

  void start() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  DreamTeleport avatar_;
  tv::Routine Move();
  void StartGraveyardEvent();
};
