#pragma once
// A hackable pillar of the boss arena: hacked like a terminal by standing within 5 units while
// the hack input is held (15 % a second), but only while the boss is more than 10 units away.
// It shows its progress on a read-out and four filling patterns, links itself to the hack device
// (then to the boss once unlocked) and registers itself with Input_script's pillar list.
#include <memory>
#include <string>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CubeMover;
class Input_script;
class hackButton;
namespace tv {
class AudioSource;
class BoxCollider;
class Image;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
class Text;
}  // namespace tv

class HackableMonolith : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr float radiusThresh = 5;
  static constexpr float bossRadiusThresh = 10;
  static constexpr float kHackRate = 15;  // percent per second

  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<tv::RigidBody> rbd;
  tv::Ref<tv::GameObject> bossBody_obj;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::LineRenderer> lr;  // hack-zone ring
  float playerDist = 0, bossDistance = 0;
  tv::Ref<tv::Text> numberText, msgText;
  tv::Ref<hackButton> hackButton_script;
  float percentage = 0;
  bool unlocking = false;
  bool unlocked = false;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<tv::MeshRenderer> mr;
  std::shared_ptr<tv::Material> normalMat, hackedMat;
  tv::Ref<tv::LineRenderer> bodyLR;  // the jittering link line
  tv::Ref<tv::GameObject> hackDeviceModel;
  tv::Ref<tv::Image> monolith_pattern, monolith_sidePattern1, monolith_sidePattern2, monolith_pattern2;
  tv::Ref<tv::Image> monolith_top;
  tv::Ref<Input_script> camInput;
  int pastFrames = 0;
  bool recalling = false;  // held in its past while a rewind runs
  RewindHistory<float> pastPercentages;
  RewindHistory<uint8_t> pastUnlocked;  // a flag per step (a bool history would hand out bit proxies)
  bool hackCompletePlayed = false;
  tv::Ref<tv::AudioSource> hackComplete;

  bool Return_unlockedStatus() const { return unlocked; }
  void KillLines();
  std::string GetRandomLetter();
  void DrawStaticLine_BodyLR(tv::Vec3 start, tv::Vec3 end);

  void InitiateRecall(int frameNum) override;
  void ExitRecall() override { recalling = false; }
  void ResetPastFrames() override;
  void Reset() override {
    percentage = 0;
    unlocked = false;
  }
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Registered(), RewindPlaces(80, {C::WorldFrame, C::Exit, C::Restart, C::RestartRefill})};
  }

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void hackStep(float dt);
  void setPatterns(const tv::Color& c, bool fill);
  void clearLink();
  bool linesKilled_ = false;
};
