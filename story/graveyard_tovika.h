#pragma once
// A figure of the graveyard dream: its neck and spine twitch every 0.05 to 0.08 s; once the
// graveyard event reveals it, it creeps toward the avatar at 0.05 units a frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class graveyard_tovika : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> neckJoint_obj, spine2_obj, spine1_obj, spine_obj;
  tv::Ref<tv::GameObject> player;
  float timer = 0;
  float timerThresh = 0.05f;

  void start() override;
  void update() override;
  void Start_ClumpUpToPlayer();

 private:
  tv::Routine creep();
  void twitch();
};
