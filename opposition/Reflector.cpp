/*
 * Traces a laser beam onward from a mirror and turns that mirror. Reflect() casts the outgoing ray
 * and calls Reflect() on the next mirror it hits, while rayOrigin keeps where the beam came from
 * so that turn() can choose its direction. Turning runs as a routine that publishes its progress
 * in initY, destY and coroutineTime. fixedUpdate() records these with the angles; InitiateRecall()
 * restores a recorded frame, and ExitRecall() then carries on a turn that was in progress there.
 */
#include "opposition/Reflector.h"

#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"
#include "opposition/LaserOrig.h"
#include "opposition/Laser_out.h"

TOVIKA_COMPONENT(Reflector) { r.field("laserOrig_script", &Reflector::laserOrig_script); }

namespace {
// Takes away twice the part of d along n, which keeps the length if n is a unit vector. With d (1,
// 0, 0) and n (-1, 0, 0) the dot product is -1, so the result is (-1, 0, 0).
tv::Vec3 reflect(const tv::Vec3& d, const tv::Vec3& n) { return d - n * (2 * tv::math::dot(d, n)); }
}  // namespace

void Reflector::start() {
  originalAngle = transform()->eulerAngles();
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  ResetPastFrames();
}

void Reflector::setBeam(const tv::Color& c) {
  if (LaserOrig* source = laserOrig_script.get()) source->SetLaserColor(c);
}

void Reflector::Reflect(tv::GameObject* originObj, const tv::Vec3& hitNormal, const tv::Vec3& hitPoint,
                        const tv::Vec3& from) {
  // Two mirrors facing each other would call one another without end; this count stops them at
  // kMaxReflections, and lateUpdate() clears it for the next frame.
  reflectCount += 1;
  normal = hitNormal;
  if (originObj) rayOrigin = originObj->transform().position();
  LaserOrig* source = laserOrig_script.get();
  const tv::Vec3 d = tv::math::normalizeSafe(hitPoint - from);
  const tv::Vec3 out = reflect(d, hitNormal);
  ray.origin = hitPoint;
  ray.direction = out;
  tv::Physics* physics = engine().service<tv::Physics>();
  raycastHit = tv::RaycastHit{};
  if (physics && physics->raycast(hitPoint, out, maxDist, layerMask, raycastHit)) {
    if (reflectCount >= kMaxReflections) return;
    // Added before the next mirror is called, so the points are listed in the order the beam
    // travels.
    if (source) source->Add_ReflectedPosToList(raycastHit.point);
    const bool active = source && source->Get_LaserActiveStatus();
    tv::GameObject* body = raycastHit.rigidbodyObject;
    if (active && body && body->compareTag("Player")) {
      if (CubeMover* avatar = body->getComponent<CubeMover>()) avatar->KiledByTurret();
      hittingPlayer = true;
    }
    // Once the avatar has been hit, the beam goes no further from here until returnToStart()
    // clears the flag.
    if (hittingPlayer) return;
    if (body)
      if (Reflector* next = body->getComponent<Reflector>())
        next->Reflect(gameObject(), raycastHit.normal, raycastHit.point, hitPoint);
    if (active && body) {
      openTimer += engine().time().deltaTime();
      if (Laser_out* target = body->getComponent<Laser_out>(); target && openTimer > 0.5f) target->laserReached = true;
    }
  } else if (source) {
    source->Add_ReflectedPosToList(hitPoint + out * maxDist);
  }
}

// Positions are rounded to whole units so that a slight offset does not change the axis. From
// (3.1, 0, -4) to a mirror at (2.9, 0, 0) both x values round to 3, and -4 < 0 gives "left". If
// the x values differ, z is not looked at.
std::string Reflector::IncomingDirection(const tv::Vec3& from, const tv::Vec3& mirror) {
  const int ox = tv::math::roundToInt(from.x), oz = tv::math::roundToInt(from.z);
  const int mx = tv::math::roundToInt(mirror.x), mz = tv::math::roundToInt(mirror.z);
  if (ox == mx) return oz < mz ? "left" : "right";
  return ox < mx ? "up" : "down";
}

// Angles above 180 are reduced by a half turn, since a mirror at 225 lies along the same line as
// one at 45. With "up" the target is 45, so 225 gives +90 and 135 gives -90.
float Reflector::TurnAmount(float yaw, const std::string& direction, float* startOut) {
  const float s = yaw > 0 ? yaw : yaw + 180;
  const float startY = tv::math::roundHalfEven(s);
  if (startOut) *startOut = startY;
  const float tested = startY > 180 ? startY - 180 : startY;
  const float target = direction == "up" || direction == "down" ? 45.0f : 135.0f;
  return tv::math::roundToInt(tested) == static_cast<int>(target) ? 90.0f : -90.0f;
}

void Reflector::Rotate90Deg() {
  if (rotating) return;
  turnHandle_ = startRoutine(turn());
}

tv::Routine Reflector::turn() {
  rotating = true;
  const float yaw = transform()->localEulerAngles().y;
  const std::string direction = IncomingDirection(rayOrigin, transform()->position());
  float startY = 0;
  const float amount = TurnAmount(yaw, direction, &startY);
  engine().log().infof("{} : {}", startY > 180 ? startY - 180 : startY, direction);
  const float endY = yaw + amount;
  initY = startY;
  destY = endY;
  coroutineTime = 1;
  // Steps of 0.005 with a wait of 1/60 second make a turn last at least 3.3 seconds.
  for (float i = 0; i <= 1; i += kTurnStep) {
    coroutineTime = i;
    transform()->setLocalEulerAngles(tv::Vec3(0, tv::math::lerp(startY, endY, i), 0));
    setBeam(clearColor);
    initY = transform()->localEulerAngles().y;
    destY = endY;
    coroutineTime = i;
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  // Adding float steps need not land on exactly 1, so the final angle is set outright.
  transform()->setLocalEulerAngles(tv::Vec3(0, endY, 0));
  rotating = false;
  setBeam(LaserOrig::kRed);
}

tv::Routine Reflector::resume() {
  rotating = true;
  // Copied first, because the loop overwrites initY and the blend needs a fixed start.
  const float from = initY, to = destY;
  for (float i = coroutineTime; i <= 1; i += kTurnStep) {
    transform()->setLocalEulerAngles(tv::Vec3(0, tv::math::lerp(from, to, i), 0));
    setBeam(clearColor);
    initY = transform()->localEulerAngles().y;
    destY = to;
    coroutineTime = i;
    co_await tv::wait::fixedStep();
  }
  transform()->setLocalEulerAngles(tv::Vec3(0, destY, 0));
  rotating = false;
  setBeam(LaserOrig::kRed);
}

tv::Routine Reflector::returnToStart() {
  const tv::Vec3 noted = transform()->eulerAngles();
  co_await tv::wait::realSeconds(2);
  for (float i = 0; i <= 1; i += 0.1f) {
    transform()->setEulerAngles(tv::math::lerp(noted, originalAngle, i));
    co_await tv::wait::realSeconds(0.1f);
  }
  transform()->setEulerAngles(originalAngle);
  resetComplete = false;
  hittingPlayer = false;
}

void Reflector::Reset() { startRoutine(returnToStart()); }

void Reflector::update() {
  CubeMover* avatar = player_script.get();
  if (avatar && !avatar->alive && !resetComplete) {
    // True while the swing back is waiting or running, so a dead avatar does not start a new
    // routine each frame; returnToStart() clears it.
    resetComplete = true;
    startRoutine(returnToStart());
  }
}

void Reflector::lateUpdate() { reflectCount = 0; }

void Reflector::fixedUpdate() {
  // Restored angles must not be recorded as new history.
  if (recalling) return;
  angles.record(transform()->localEulerAngles());
  pastRotating.record(rotating ? 1 : 0);
  pastInitY.record(initY);
  pastDestY.record(destY);
  pastCoroutineTime.record(coroutineTime);
}

void Reflector::ResetPastFrames() {
  if (!camInputScript)
    if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  Input_script* hub = camInputScript.get();
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  const tv::Vec3 e = transform()->localEulerAngles();
  angles.reset(pastFrames, e);
  pastRotating.reset(pastFrames, 0);
  pastInitY.reset(pastFrames, e.y);
  pastDestY.reset(pastFrames, e.y);
  pastCoroutineTime.reset(pastFrames, 1.0f);
}

void Reflector::InitiateRecall(int frameNumber) {
  recalling = true;
  // A turn still running would write over the recorded angles at its next step.
  if (turnHandle_) {
    engine().log().infof("{} : {} : {}", initY, destY, coroutineTime);
    stopRoutine(turnHandle_);
    turnHandle_ = {};
  }
  if (angles.empty()) return;
  rotating = pastRotating[frameNumber] != 0;
  recallRotation = rotating;
  transform()->setLocalEulerAngles(angles[frameNumber]);
  initY = pastInitY[frameNumber];
  destY = pastDestY[frameNumber];
  coroutineTime = pastCoroutineTime[frameNumber];
  setBeam(clearColor);
}

void Reflector::ExitRecall() {
  recalling = false;
  setBeam(LaserOrig::kRed);
  if (recallRotation) turnHandle_ = startRoutine(resume());
}
