#pragma once
// The laser turret (tag "Turret", on its turning part). It sweeps a red beam from side to side and
// kills the avatar the beam rests on. Standing within 3 units with the hack input held fills its
// hack progress; a full bar clears the beam for 10 s. A turret named with "static" never sweeps;
// one under the grandparent "Scene18" cannot be hacked. It records its sweep phase and hack state
// every physics step for the rewind.
#include <string>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class CubeMover;
class Input_script;
class PlayerSkills;
class hackButton;
namespace tv {
class AudioSource;
class LineRenderer;
class SpriteRenderer;
}  // namespace tv

class turret_collision : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr uint32_t layerMask = 2108416;  // layers 10, 11, 13, 21
  static constexpr float hackDistanceThreshold = 3;
  static constexpr float hackTimerThreshold = 10;
  static constexpr float hackCircleStartSize = 0.25f;
  static constexpr float hackCircleFullScale = 1.15f;
  static constexpr int circleVertexCount = 50;
  static constexpr float hackLineHeight = 0.13f;
  static constexpr int hackLines_comp_vertCount = 50;
  static constexpr float hackLinesDistance = 1.5f;
  static constexpr float kBeamReach = 100;

  // Set in the scene.
  tv::Ref<tv::GameObject> navCubeCollider;
  tv::Ref<tv::LineRenderer> hackLR;
  tv::Ref<tv::GameObject> hackSprite_obj;
  tv::Ref<tv::LineRenderer> hackLines_comp;
  tv::Ref<tv::AudioSource> hack_asource, hacked_asource;
  bool lastLevel = false;

  // Found before the first frame.
  tv::Ref<tv::GameObject> player, hackDeviceModel;
  tv::Ref<PlayerSkills> skill_script;
  tv::Ref<CubeMover> playerScript;
  tv::Ref<tv::LineRenderer> lr;
  tv::Ref<tv::SpriteRenderer> hackSprite_comp;
  tv::Ref<hackButton> hackButton_script;
  tv::Ref<Input_script> camInputScript;

  tv::Ray r;
  float distance = kBeamReach;
  float playerDistance = 0;
  float barrelAngleMax = 45;
  float barrelSin = 0;
  float barrelSinIncrement = 0.002f;
  float barrelAngle = 0;
  bool playerKiled = false;
  tv::Color red{1, 0, 0, 1};
  bool static_noRotation = false;

  bool hackable = false;
  bool hacked = false;
  float hackPercentage = 0;
  float hackTimer = 0;
  float hackSpeedMultiplier = 45;
  float hackPlayerDistance = 100;
  tv::Color hackCircle_hackingColour{1, 1, 1, 0.17f};
  tv::Color hackCircle_hackedColour{0, 0, 0, 0.35f};

  int pastFrames = 0;
  RewindHistory<float> pastBarrelSin, pastHackTimer;
  RewindHistory<uint8_t> pastHacked;
  bool recalling = false;

  // Level restart: armed, sweeping again; the hack progress stays.
  void Reset() override;
  // "start_hacking", "hacked", "pause_hacking", "unpause_hacking", "unhack"; anything else does nothing.
  void Play_Audio(const std::string& command);
  void Unhack();
  void HackSetup();
  void HackUpdate();
  void HackLineUpdate();

  void ResetPastFrames() override;
  void InitiateRecall(int frameNum) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Tagged("Turret"),
            RewindPlaces(30, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan, C::Restart})};
  }

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  void beam();
  void setYaw(float y);
  bool warnedNoButton_ = false, warnedNoDevice_ = false;
};
