#pragma once
// A laser mirror (a rigid body, so beam hits find it). It continues the beam by reflection, turns
// by 90 degrees on request (between 45 and 135 degrees, the sign set by the axis the beam comes
// along), swings back to its first angles after the avatar dies, and records its angles and any
// turn in progress for the rewind.
#include <string>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class CubeMover;
class Input_script;
class LaserOrig;

class Reflector : public tv::Behaviour, public RewindParticipant {
 public:
  static constexpr int kMaxReflections = 20;  // the 20th arrival in one frame ends the path
  static constexpr float kTurnStep = 0.005f;
  static inline const tv::Color kClearColor{1, 1, 1, 0.3f};

  tv::Ray ray;
  tv::RaycastHit raycastHit;
  float maxDist = 100;
  uint32_t layerMask = 2125313;
  int reflectCount = 0;
  tv::Ref<LaserOrig> laserOrig_script;
  tv::Vec3 normal{0};
  tv::Vec3 rayOrigin{0};
  bool rotating = false;
  float openTimer = 0;
  tv::Vec3 originalAngle{0};
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  bool resetComplete = false;
  bool hittingPlayer = false;
  float initY = 0, destY = 0, coroutineTime = 1;
  RewindHistory<tv::Vec3> angles;
  RewindHistory<uint8_t> pastRotating;
  RewindHistory<float> pastInitY, pastDestY, pastCoroutineTime;
  bool recallRotation = false;
  tv::Ref<Input_script> camInputScript;
  int pastFrames = 0;
  bool recalling = false;
  tv::Color clearColor = kClearColor;

  // The beam that hit this mirror at `hitPoint` (surface `hitNormal`), coming from `from`, goes on.
  void Reflect(tv::GameObject* originObj, const tv::Vec3& hitNormal, const tv::Vec3& hitPoint, const tv::Vec3& from);
  void Rotate90Deg();
  bool return_rotating() const { return rotating; }
  // The way the beam arrives, from where it came: "left", "right", "up" or "down".
  static std::string IncomingDirection(const tv::Vec3& from, const tv::Vec3& mirror);
  // The signed quarter turn a mirror at local yaw `yaw` makes for a beam arriving from `direction`.
  static float TurnAmount(float yaw, const std::string& direction, float* startOut = nullptr);
  // Back to the first angles, as after a death.
  void Reset() override;

  void ResetPastFrames() override;
  void InitiateRecall(int frameNumber) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Anywhere(), RewindPlaces(100, {C::WorldFrame, C::Exit, C::Rescan})};
  }

  void start() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;

 private:
  void setBeam(const tv::Color& c);
  tv::Routine turn();
  tv::Routine resume();
  tv::Routine returnToStart();
  tv::RoutineHandle turnHandle_;
};
