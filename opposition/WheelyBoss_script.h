#pragma once
// The wheeled boss of the arena fight. It cannot be hurt; it runs a fixed attack cycle on a
// timer (stand, laser sweep, stand, punching chase, leap and slam) and kills on any body contact.
// It registers itself with Input_script, which rewinds and restarts it.
#include <array>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Boss_HandMovements;
class Boss_Laser;
class Boss_smallWheelSpin;
class Camera_Shake_Method;
class CubeMover;
class Input_script;
namespace tv {
class AudioSource;
class IKSolver;
class LineRenderer;
class NavMeshAgent;
class ParticleSystem;
}  // namespace tv

class WheelyBoss_script : public tv::Behaviour, public RewindParticipant {
 public:
  enum class BossState { Idle = 0, Babies = 1, Laser = 2, Punching = 3, Jumping = 4 };
  static constexpr float timerThresh = 12.6316f;  // one cycle step, timer units
  static constexpr int kSources = 6;

  float spinSpeed = 0.3f;  // laser-phase turn, degrees per physics step
  BossState currentState = BossState::Idle;
  float timer = 0;
  tv::Ref<tv::GameObject> player;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<CubeMover> player_script;
  int attackStateNum = 0;
  std::vector<tv::Ref<tv::IKSolver>> arm_ik_scripts;
  std::vector<tv::Ref<Boss_HandMovements>> hand_movements;
  std::vector<tv::Ref<Boss_smallWheelSpin>> boss_arm_spinScripts;
  std::vector<tv::Ref<Boss_Laser>> boss_laser_scripts;
  std::vector<tv::Ref<tv::LineRenderer>> landingTarget_lrs;
  bool cameraShaken = false;
  tv::Ref<Camera_Shake_Method> cam_shake_script;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<tv::ParticleSystem> landingParticleSys;
  tv::Ref<Input_script> camInput;
  int pastFrames = 0;
  bool recalling = false;
  RewindHistory<float> pastTimers;
  RewindHistory<int> pastAttackStateNums;
  RewindHistory<BossState> pastBossStates;
  RewindHistory<tv::Vec3> pastPositions, pastAngles;
  RewindHistory<float> laserTimer, pastLaserDistance;
  tv::Vec3 origCamAngle{0};
  float punchingLRangle = 0;
  std::vector<tv::Ref<tv::LineRenderer>> punching_LR_group;
  tv::Ref<tv::AudioSource> bossDrive, bossFlyAndLand, bossHands, bossLazerScan, bossRedLazerBuild, bossRedLazerExit;
  std::array<tv::Ref<tv::AudioSource>, kSources> asources;
  std::array<RewindHistory<float>, kSources> pastAsource;              // playback position, seconds
  std::array<RewindHistory<uint8_t>, kSources> pastPlayingArrayArray;  // playing flag, 0 or 1
  tv::Vec3 initPosition{0};
  tv::Vec3 landingPosition{0};
  float currentSpinSpeed = 0;

  void InitiateRecall(int frameNum) override;
  void ExitRecall() override { recalling = false; }
  void ResetPastFrames() override;
  // Level restart: home, at the start of the cycle.
  virtual void ResetBoss();
  void Reset() override { ResetBoss(); }
  RewindRole Role() const override {
    using C = RewindCall;
    // Reset once the avatar is back; its history is refilled after the driver's own.
    return {RewindJoin::Registered(),
            RewindPlaces(70, {C::WorldFrame, C::Exit, C::RestartAfterAvatar, C::RestartRefill})};
  }

  void Set_Laser_Active_Status(bool truefalse_arg);
  void ChooseRandomState();
  void Execute_PunchAttack();
  void Execute_JumpAttack(float t);

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const tv::Collision& c) override;

 private:
  tv::Routine laserOffSound();
  float laser0Timer() const;
  float laser0Distance() const;
  void playFromStart(tv::AudioSource* s, bool unlessPlaying = true);
  bool created_ = false;
  bool camAngleTaken_ = false;
  bool noLaserSaid_ = false;
};
