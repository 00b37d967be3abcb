#pragma once
// One laser emitter of the wheeled boss: in the laser phase a red ready circle shrinks for 2 s,
// then a beam grows at 100 units a second toward the aim point (child 0); beyond 100 units it is
// red and kills. Out of the phase the beam retracts at 180 units a second.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class WheelyBoss_script;
namespace tv {
class LineRenderer;
}

class Boss_Laser : public tv::Behaviour {
 public:
  static constexpr float kLethal = 100;  // beam length above which it is red and kills
  tv::Ref<tv::LineRenderer> lr;
  tv::Vec3 rayOrigin{0};
  tv::Ref<tv::GameObject> childTrans;  // the aim point
  bool laserOn = false;
  float laserDistance = 0;
  tv::Ref<WheelyBoss_script> parent_bossScript;
  float laserOnTimer = 0;
  tv::Ref<tv::LineRenderer> readyCircleLR;
  float readyCircleAngleInc = 2 * tv::kPi / 15;
  int layerMask = 2107393;  // layers 0, 11, 13 and 21

  void DrawReadyCircle(float radius_arg);
  void SetCircleAlpha(float alpha);

  void start() override;
  void update() override;

 private:
  bool noAimSaid_ = false;
};
