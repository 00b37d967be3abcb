#pragma once
// The boss's short-hand emitter: in the Babies state it fires volleys of four short hands in a
// turning cross; otherwise it keeps its ready projectiles parked below itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WheelyBoss_script;
class shortHand_script;

class Hand_Emitter : public tv::Behaviour {
 public:
  static constexpr float timerThresh = 1;  // seconds between volleys
  std::vector<tv::Ref<shortHand_script>> childrenScripts;
  float emissionAngle = 0;  // radians
  float emissionIncMult = 1;
  float timer = 0;
  int childrenIndex = 0;
  float speedMult = 0.05f;
  tv::Ref<WheelyBoss_script> parent_script;

  void EmitHands();
  void start() override;
  void update() override;
};
