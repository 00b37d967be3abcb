#pragma once
// The player avatar (tag "Player"). It reads no input itself: each physics step it hands
// Input_script's move target to its navigation agent, turns toward its own motion, picks walking
// or running speed, polls the robots' sight and times the level. It owns the avatar's life: the
// kill entry points, the dying sequence that restarts the level 2.5 s later, and the win at an
// open goal.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Input_script;
class CameraControl;
class PlayerSkills;
class Player_Animator;
class baby_tovika_animation;
class UI_script;
class enemySc;
namespace tv {
class AudioSource;
class CapsuleCollider;
class LineRenderer;
class Material;
class NavMeshAgent;
class ParticleSystem;
class Renderer;
class RigidBody;
class TrailRenderer;
}  // namespace tv

class CubeMover : public tv::Behaviour {
 public:
  // Seconds of dying before the level restarts.
  static constexpr float kDeathDelay = 2.5f;
  // Physics steps a sighting keeps the avatar detected.
  static constexpr int kDetectedSteps = 10;
  // Closer than this to its destination the avatar neither turns nor changes its pace.
  static constexpr float kArriveDistance = 0.55f;

  tv::Ref<Input_script> input;
  tv::Ref<CameraControl> camControl;
  tv::Ref<tv::GameObject> mainCam;

  tv::Vec3 oldRay{0};
  tv::Vec3 movementDir{0};
  float dist = 0;

  bool alive = true;
  float deathTimer = 0;

  float runSpeed = 4.75f, runAccel = 250;
  float walkSpeed = 3.5f, walkAccel = 250;
  float controllerMag = 1;

  bool detected = false;
  int detectedFrameCount = 0;
  bool hands_present = false;
  int timesEvaded = 0;
  bool evasionCounted = false;
  float playerTimer = 0;
  bool atBossLevel = false;

  bool shocked = false;
  float elecTimer = 0;

  std::vector<tv::Ref<tv::GameObject>> enemies;
  std::vector<tv::Ref<enemySc>> enemy_scripts;

  tv::Ref<tv::NavMeshAgent> agent;
  std::vector<tv::Vec3> pathCorners;
  tv::Ref<tv::LineRenderer> cornerLines;
  tv::Color lineColor_normal{1, 1, 1, 0.2f};
  tv::Color lineColor_slow{1, 1, 1, 0.5f};

  tv::Ref<tv::RigidBody> rbd;
  tv::Ref<tv::CapsuleCollider> col;
  tv::Ref<tv::GameObject> model;
  tv::Ref<tv::Renderer> smr;
  // [0] covered (the usual look), [1] normal (from death on), [2] electrocuted.
  std::vector<std::shared_ptr<tv::Material>> materials;
  std::vector<std::shared_ptr<tv::Material>> coveredMats, normalMats, electroMats;
  tv::Ref<Player_Animator> player_anim;
  tv::Ref<baby_tovika_animation> baby_tovika_anim;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<tv::AudioSource> Appear_asource;
  tv::Ref<tv::TrailRenderer> trailRenderer_comp;
  tv::Ref<tv::GameObject> angelRing;
  tv::Ref<tv::GameObject> blobShadowProjector_obj;
  tv::Ref<tv::GameObject> offscreenEndCubeObj;
  tv::Ref<tv::GameObject> UICanvas;
  tv::Ref<UI_script> UICanvas_script;
  tv::Ref<tv::GameObject> currentFloor;
  std::vector<tv::Ref<tv::GameObject>> SquareFloorPlanes;
  tv::Ref<PlayerSkills> skill_script;

  // Kill entry points of turrets, beams, the boss and its hands.
  void KiledByTurret();
  void Die_Flying(tv::Vec3 enemyPos);
  // Each physics step of contact with a live wire: hold still and flicker.
  void Electrocute();
  void SetCoveredMaterial();
  void SetElectocutedMaterial();
  void SetNormalMaterial();
  // Back to the checkpoint, alive.
  void Reset();
  void UpdateEnemiesList();
  void SetFloors();
  tv::GameObject* GetClosestSquareFloor() const { return currentFloor.get(); }
  void Enable_BlobShadow(bool on);
  void SetBossLevel() { atBossLevel = true; }
  void PlayIdleAnim();
  baby_tovika_animation* Return_PlayerAnim() const { return baby_tovika_anim.get(); }
  // The agent is on and moving (the marker spins then).
  bool AgentMoving() const;

  // The yaw (degrees, in (0, 360]) that turns the model's front (its local +x) along dir.
  static float TargetYaw(const tv::Vec3& dir);

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const tv::Collision& c) override;
  void onCollisionStay(const tv::Collision& c) override;

 private:
  void aliveStep(float dt);
  void dyingStep(float dt);
  void pollSight();
  void reachGoal(tv::GameObject* goal);
  void setAgentOn(bool on);
  void showPathLine();
  void applyMaterials(const std::vector<std::shared_ptr<tv::Material>>& list);
};
