#pragma once
// The memory level's chase: walking into the trigger raises the chase boss out of the floor while
// the camera swings to the side, the background whitens and the stick turns with the camera; then
// the light pulses red and the boss runs. Fires once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Boss_Script;
class CameraControl;
class CubeMover;
class Input_script;
class LightShow;
namespace tv {
class Camera;
}

class BossChase_Trigger : public tv::Behaviour {
 public:
  enum class BossChase_TriggerType { init = 0, jumpFront = 1 };
  static constexpr float kRiseStep = 0.004f;  // of the rise per physics step: about 250 steps

  BossChase_TriggerType myBossTrigger = BossChase_TriggerType::init;
  tv::Ref<tv::GameObject> boss;
  tv::Ref<Boss_Script> boss_script;
  tv::Ref<CameraControl> camControl;
  tv::Ref<Input_script> inputScript;
  tv::Ref<CubeMover> playerScript;
  tv::Ref<tv::Camera> cam;
  tv::Ref<LightShow> light_script;
  tv::Vec3 offset{0};  // kept for scenes that set it; the chase doesn't use it

  bool fired() const { return fired_; }
  bool chaseRunning() const { return chaseStarted_ && !risen_; }
  bool risen() const { return risen_; }

  void start() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  tv::Routine chaseStart();
  tv::Routine redPulse();
  bool fired_ = false, chaseStarted_ = false, risen_ = false;
};
