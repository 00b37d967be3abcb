#pragma once
// The ground security robot (tag "Enemy"). It walks a navigation agent between the patrol points
// of its area and turns its body toward where it goes. A sighting starts an alert: it runs at the
// avatar, on to where it last tracked it, turns on the spot there and goes back to its patrol
// when the alert has run out. The avatar hacks it by standing close while the hack input is held:
// it then stands blind and spinning for 10 s and calls the nearest free robot of its group for
// help. Touching the avatar unhacked catches it. It records its state every physics step and
// shows any recorded frame during a rewind.
#include <memory>
#include <string>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Enemy_lines_parent;
class Enemy_Collider;
class Input_script;
class PlayerSkills;
class hackButton;
namespace tv {
class AudioClip;
class AudioSource;
class Collider;
class Light;
class LineRenderer;
class NavMeshAgent;
class RigidBody;
class SphereCollider;
class SpriteRenderer;
struct Sprite;
}  // namespace tv

class enemySc : public tv::Behaviour, public RewindParticipant {
 public:
  // Movement and alert tuning shared by every robot.
  static constexpr float speechTimerThreshold = 0.3f;
  static constexpr float spinDirectionNum = 35;  // search turn, degrees per second
  static constexpr float faceDirectionSpeed_turning = 0.8f;
  static constexpr float faceDirectionSpeed_patrol = 2.5f;
  static constexpr float faceDirectionSpeed_chase = 7;
  static constexpr float faceDirectionSpeed_catch = 20;
  static constexpr float chasePlayer_TimeThresh = 3.3f;
  // Patrol points farther than this from a robot belong to another area.
  static constexpr float kPatrolRadius = 35;
  // Patrol updates of creeping after a new point is chosen.
  static constexpr int kCreepFrames = 60;
  // Seconds of standing still after bumping into another robot.
  static constexpr float kConfusionTime = 1.5f;
  // Seconds of touching another robot before it may pick new points at random.
  static constexpr float kStuckTime = 5;
  // A rewind leaves an alert of this much or more at kRewoundAlert: it stops tracking the avatar.
  static constexpr float kRewoundAlert = 2.8f;
  static constexpr float kHackedSpin = 100;  // degrees per second

  // Hack tuning shared by every robot.
  static constexpr float hackDistanceThreshold = 3.7f;
  static constexpr float hackLineHeight = -0.45f;
  static constexpr int circleVertexCount = 75;
  static constexpr float hackCircleFullScale = 2.3f;
  static constexpr float hackCirlceStartSize = 0;

  // Set in the scene.
  tv::Ref<tv::GameObject> robotBody;  // turns; its child 14 is the blob shadow
  tv::Ref<tv::GameObject> spotlight;
  tv::Ref<tv::GameObject> collider;  // the cone trigger
  tv::Ref<tv::GameObject> armL, armR, armLJoint2, armLJoint3, armRJoint2, armRJoint3;
  tv::Ref<tv::AudioSource> chase_audio, engage_audio, speech_audio, hacking_audio, hacked_audio, tentacle_audio;
  std::vector<std::shared_ptr<tv::AudioClip>> speechClips;
  tv::Ref<tv::GameObject> hackCircle_sprite;

  // Patrol.
  std::vector<tv::Ref<tv::GameObject>> moveTarget;
  int moveTargetNum = 0;
  float moveTargetTimer = 0;
  float targetStayTimeAmount = 0.8f;
  int turningFrameCount = 0;
  float velocityMultiplier = 1.7f;
  float targetDistThresh = 1;
  float chaseSpeed = 4.5f * 1.35f;
  float patrolSpeed_Val = 1.4f;
  float patrolSpeed = 1.4f;
  float patrolSpeed_turning = 0.1f;
  bool hardMode = true;

  // Alert.
  float detectionTimer = 0;  // below 0: patrol
  float detectionSpinTimeAmount = 3.5f;
  bool playerLocation_known = false;
  bool hackable = false;
  float spinDirection = 0;
  tv::Vec3 movementDir{1, 0, 0};
  bool CollisionCycling = false;
  float enemyCollisionTimer = 0;
  bool engageAudioPlayed = false;
  float speechTimer = 0;
  bool seeingDummy = false;  // the sight's, copied each frame

  // Arm sway.
  float noiseArmL = 0, noiseArmR = 50;
  float armLAngle = 0, armRAngle = 0;
  tv::Vec3 armLEuler{0}, armREuler{0};

  // The group: the other robots under the same grandparent.
  std::vector<tv::Ref<tv::GameObject>> enemies;
  std::vector<tv::Ref<enemySc>> enemies_scripts;

  bool recalling = false;
  bool playerCaught = false;

  // Hack.
  float playerDistance = 100;
  float hackProgress = 0;  // percent
  float hackSpeedMultiplier = 45;
  bool currentlyBeingHacked = false;
  bool hackLineToPlayer_needed = false;
  bool hacked = false;
  float hackTimer = 0;
  float hackTimerThreshold = 10;
  bool sentHackSOSsignal = false;
  bool unHackByCollisionRunning = false;
  bool helpHackedObject = false;
  tv::Vec3 hackedObject_location{0};
  tv::Ref<tv::GameObject> notifiedNearBot;
  tv::Ref<enemySc> enemy_script_hackRescue;
  tv::Ref<tv::LineRenderer> lr;          // outer hack ring
  tv::Ref<tv::LineRenderer> colliderLR;  // inner hack ring
  float colliderLRRatio = 0.3f;
  float hackAngleIncrement = 2 * tv::kPi / 36;
  tv::Ref<tv::SpriteRenderer> hackCircle_sprite_comp;
  tv::Color hackCircle_hackingColour{1, 1, 1, 0.17f};
  tv::Color hackCircle_hackedColour{0, 0, 0, 0.35f};
  tv::Ref<tv::GameObject> hackLines_obj;

  // Rewind histories, one entry per physics step, newest last.
  int pastFrames = 0;
  RewindHistory<tv::Vec3> playerPastPositions;
  RewindHistory<tv::Vec3> playerPastRotations;
  RewindHistory<tv::Vec3> agentPastVelocity;
  RewindHistory<int> pastMoveTargetNum;
  RewindHistory<uint8_t> playerPastHackStatus;  // a byte: a history of bool could hand out no references
  RewindHistory<float> playerPastHackTimer;
  RewindHistory<float> pastHackProgress;

  // Found at creation or just before the first frame.
  tv::Ref<tv::GameObject> player;
  tv::Ref<PlayerSkills> skill_script;
  tv::Ref<Input_script> camInputScript;
  tv::Ref<hackButton> hackButton_script;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::RigidBody> rbd;
  tv::Ref<tv::Light> light;
  tv::Ref<Enemy_Collider> enemy_collider;
  tv::Ref<tv::SphereCollider> enemy_body_collider;
  tv::Ref<tv::Collider> enemyCol;
  tv::Ref<Enemy_lines_parent> lines_parent;  // the robot's sight
  tv::Ref<tv::GameObject> lines_parent_obj;
  tv::Ref<tv::GameObject> blobShadowProjector_obj;
  tv::Ref<tv::GameObject> nextTargetObj;
  tv::Ref<tv::LineRenderer> nextTargetLR;
  tv::Ref<tv::GameObject> nextTargetSprite0, nextTargetSprite1;
  tv::Ref<tv::SpriteRenderer> nextTargetSR0, nextTargetSR1;

  // Level restart: new spawn point, patrol, no hack, sight off for a moment.
  void Reset() override;
  void Enable_BlobShadow(bool on);
  // Plays one of the robot's sounds by command ("chase", "lost", "engage", "hacking",
  // "unpause_hacking", "pause_hacking", "stop_hacking", "play_hacked", "stop_hacked").
  void PlayAudio(const std::string& command);
  bool GetPlayerCaught() const { return playerCaught; }
  // The robot caught the avatar.
  virtual void killPlayer() { playerCaught = true; }

  void ResetPastFrames() override;
  void PrefetchRecall(int frame) const override;
  void InitiateRecall(int frame) override;
  void ExitRecall() override;
  RewindRole Role() const override;

  // End of a hack: progress 0, sight back from zero reach, patrol.
  void UnHack();
  // Picks the nearest group member that is not hacked (the last one when all are) into
  // notifiedNearBot; with `callForHelp` it also sends that member to this robot.
  void NearestBot(bool callForHelp);
  // The next patrol point, preferring points no group mate is heading for.
  void ChooseNextTarget();
  // A point of the patrol list, or null when the index is out of range or the point is gone.
  tv::GameObject* PatrolPoint(int index) const;

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const tv::Collision& c) override;
  void onCollisionStay(const tv::Collision& c) override;
  void onCollisionExit(const tv::Collision& c) override;

 private:
  // The robot's sounds; PlayAudio's commands name them.
  enum class Sound { Chase, Lost, Engage, Hacking, UnpauseHacking, PauseHacking, StopHacking, PlayHacked, StopHacked };
  void playSound(Sound sound);
  void findReferences();
  void hackSetup();
  void SetSpawnAndPatrolPoints();
  void buildGroup();
  void buildTargetIndicator();
  void hackStep(float dt);
  void drawRings();
  void patrolStep(float dt);
  void chaseStep(float dt);
  void FaceDirection(float rate, float dt);
  void colliderChasePose();
  void colliderPatrolPose();
  void armSway(float dt);
  void targetIndicator(float dt);
  void catchPose(float dt);
  void setLight(const tv::Color& c);
  void clearSight();
  void setSightActive(bool on);
  void yawRobot(float degrees);
  float remainingPath() const;
  tv::Routine confusion();
  tv::Routine collisionUnhack();
  tv::Routine restart();
  void finishRestart();
  enemySc* robotOf(const tv::Collision& c) const;
  void warnOnce(bool& flag, const std::string& what);

  tv::Ref<tv::Collider> coneTrigger_;  // the collider of `collider`
  tv::RoutineHandle confusionHandle_, collisionUnhackHandle_, restartHandle_;
  bool restartPending_ = false;
  bool spawnsLaidOut_ = false;
  tv::Vec3 spawnLaidOut_[2]{tv::Vec3(0), tv::Vec3(0)};  // the spawn points' places in the section
  bool warnedNoTargets_ = false, warnedNoSpawns_ = false, warnedNoClips_ = false, warnedSightOnSelf_ = false;
  // Scratch lists of ChooseNextTarget, kept so a choice allocates nothing.
  std::vector<char> takenTargets_;
  std::vector<int> freeTargets_;
  bool indicatorFaded_ = false;                  // the target indicator is out of sight for good
  std::vector<tv::Vec3> ringOuter_, ringInner_;  // each ring vertex about the robot
  float ringStep_ = 0, ringRatio_ = 0;
  bool ringShapesWritten_ = false;  // the lines hold ringOuter_ and ringInner_
};
