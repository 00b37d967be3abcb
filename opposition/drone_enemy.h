#pragma once
// The flying guard. It hovers at its height, patrols back and forth over its points, and turns
// its whole body so the cone hanging under it sweeps the floor. Seeing the avatar it glides
// toward it, only between the two zone doors of its own scene, and sends the nearest free robot
// after it. It never kills and cannot be hacked. A rewind participant: position, angles and
// patrol index.
#include <array>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

class Enemy_Collider;
class Input_script;
class enemySc;
namespace tv {
class Light;
class MeshRenderer;
}  // namespace tv

class drone_enemy : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr float kAlertAfterPlay = 2;  // seconds of play before a drone may call robots
  static constexpr float kSeenHold = 3.5f;     // alert after the last sighting
  static constexpr float kRestTimer = -5;

  tv::Ref<tv::GameObject> prop1, prop2, prop3, prop4;
  tv::Ref<tv::GameObject> cone_collider;
  tv::Ref<tv::GameObject> spotlight;
  tv::Ref<tv::MeshRenderer> enemy_col_meshRenderer;
  tv::Ref<Enemy_Collider> enemy_col;
  tv::Ref<tv::Light> light;
  float bladeAngle = 0, bodyAngle = 0;
  float bladeSpeed = 720, bodySpinSpeed = 20;
  float patrolSpeed = 0.015f, chaseSpeed = 0.05f;
  float detectionTimer = kRestTimer;
  std::vector<tv::Ref<tv::GameObject>> moveTarget;
  std::vector<std::shared_ptr<tv::Material>> mats;  // patrolling, sees the avatar, alert
  int moveTargetNum = 0;
  bool moveTargetNumInc = false;
  float moveTargetTimer = 0, distToTarget = 0;
  float targetDistThresh = 0.2f, targetStayTimeAmount = 0.6f;
  std::vector<tv::Ref<tv::GameObject>> enemies;
  std::vector<tv::Ref<enemySc>> enemies_scripts;
  int pastFrames = 0;
  RewindHistory<tv::Vec3> playerPastPositions, playerPastRotations;
  RewindHistory<int> pastMoveTargetNum;
  bool recalling = false;
  float playTime = 0;
  tv::Ref<Input_script> camInputScript;
  std::array<tv::Transform*, 2> sameSceneDoors_trans{nullptr, nullptr};
  float door_entry_xPos = 0, door_exit_xPos = 0;
  bool chaseRange = false;  // two doors found: the drone may glide while it sees the avatar

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  void ResetPastFrames() override;
  void InitiateRecall(int frameNum) override;
  void ExitRecall() override;
  void Reset() override;
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Tagged("Drone"),
            RewindPlaces(20, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan, C::Restart})};
  }

  // One patrol-index step of the walk back and forth over `count` points.
  static void AdvancePatrol(int& index, bool& increasing, int count);

 private:
  void chaseStep();
  void patrolStep(float dt);
  void spin(float dt);
  void alert();
  void showCone(int mat);
  void findDoors();
  bool patrols_ = true;
};
