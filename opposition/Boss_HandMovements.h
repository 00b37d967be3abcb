#pragma once
// A boss arm's driver. Below the wheeled boss it moves the arm's reach target: a slow noisy wave,
// or fast pumping punches while the boss punches, and speeds up the small wheel the arm sits on.
// The chase boss only hands it its state (Boss_Script), which it then keeps.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "opposition/HandState.h"

class Boss_Hand_Anim;
class Boss_smallWheelSpin;
class WheelyBoss_script;

class Boss_HandMovements : public tv::Behaviour {
 public:
  HandState myHandState = HandState::Waving;
  tv::Ref<tv::GameObject> IKTarget;
  tv::Vec3 noisePos{0};
  float nX = 0, nY = 0, nZ = 0;
  float nInc = 1;
  float movementRange = 10;
  tv::Vec3 wavingPatternOffset{0};
  tv::Vec3 punchingOffset{0, 2, 0};
  float punchingHeightRange = 3;
  tv::Ref<tv::GameObject> player_obj;
  std::vector<tv::Ref<Boss_Hand_Anim>> fing_anim_scripts;
  float timeRanomize = 0;
  tv::Ref<Boss_smallWheelSpin> parent_spinPart;
  float origSpinSpeed = 0;
  float fastSpeed = 6;
  tv::Ref<WheelyBoss_script> parent_bossScript;

  void NoiseWaving();
  void Punching();

  void start() override;
  void fixedUpdate() override;

 private:
  void spinToward(float delta);
};
