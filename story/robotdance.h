#pragma once
// One dancing robot of the dream show: hidden until it puffs in, then jerky arm and spine poses,
// circling the floor, bobbing, and at the end its skeleton swelling apart on noise.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class ParticleSystem;
class SkinnedMeshRenderer;
class Transform;
}  // namespace tv

class robotdance : public tv::Behaviour {
 public:
  tv::Ref<tv::SkinnedMeshRenderer> smr;
  // Our robots are rigid skinned pieces, one per bone; the first is `smr`, and all of them hide
  // and show together.
  std::vector<tv::Ref<tv::SkinnedMeshRenderer>> bodyParts;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<tv::GameObject> spine0, spine1, spine2, leftShoulder, leftForeArm, rightShoulder, rightForeArm;
  std::vector<tv::Ref<tv::GameObject>> transforms;  // joints whose names hold "Spine", "Left" or "Right"
  std::vector<float> noiseValTransforms;            // six noise phases per joint

  void awake() override;

  void Appear();
  void StartSlowRobotDance();
  void StartRotation(float direction);
  void StartUpDown(float waitAmount);
  void StartGrowEverything();
  void StopPrevRoutines() { stopAllRoutines(); }

  tv::Routine Do_SlowRobotDance();
  tv::Routine Do_Rotation(float direction);
  tv::Routine Do_UpDown(float waitAmount);
  tv::Routine GrowEverything();

  static constexpr int kRounds = 3000;
};
