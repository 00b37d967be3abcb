#include "core/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "core/AudioScript.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CameraControl) {
  r.field("cameraOffset", &CameraControl::cameraOffset);
  r.field("cameraDistance", &CameraControl::cameraDistance);
  r.field("camRotationAngle", &CameraControl::camRotationAngle);
  r.field("camSize_max", &CameraControl::camSize_max);
  r.field("camSize_death", &CameraControl::camSize_death);
  r.field("zoomCenterOffset", &CameraControl::zoomCenterOffset);
}

float CameraControl::ChosenSize(float savedOrthoSize) {
  // A missing preference reads 0; NaN must not get through either.
  return savedOrthoSize > kMinChosenSize ? savedOrthoSize : kMinChosenSize;
}

void CameraControl::awake() {
  tv::Engine& e = engine();
  origin = transform()->position();
  input_script = getComponent<Input_script>();
  player = e.findWithTag("Player");
  if (player) player_script = player->getComponent<CubeMover>();
  if (tv::GameObject* zoom = e.find("ZoomButton")) zoom->setActive(false);

  camSize = camSize_min = ChosenSize(PrefKeys::orthoSize.get(e.prefs()));
  camSize_max = 20;
  camSize_death = 3;
  setupOverview();
}

void CameraControl::start() {
  tv::Engine& e = engine();
  followPlayer = true;
  const bool dream = input_script && input_script->CheckDreamMode();
  const float distance = dream ? 20.0f : cameraDistance;
  cameraOffset = tv::math::normalizeSafe(cameraOffset) * distance;
  if (player) transform()->setPosition(avatarPosition() + cameraOffset);
  if (tv::GameObject* audio = e.findWithTag("AudioFolder")) audioScript = audio->getComponent<AudioScript>();
  player_floor = avatarFloor();
}

tv::Vec3 CameraControl::avatarPosition() const {
  return player ? player->transform().position() : transform()->position() - cameraOffset;
}

tv::GameObject* CameraControl::avatarFloor() const {
  return player_script ? player_script->GetClosestSquareFloor() : nullptr;
}

void CameraControl::lateUpdate() {
  const float k = engine().time().unscaledDeltaTime() * 5;
  (void)k;
  if (followPlayer) {
    // The lower bound is tested first, so a chosen size above the maximum shows the maximum.
    if (playerAlive) camSize = std::min(std::max(camSize, camSize_min), camSize_max);
  } else if (bossLevel) {
    camSize = kBossSize;
  } else {
    player_floor = avatarFloor();
    camSize = kWorldViewSize;
  }
  if (bossLevel) camSize = kBossSize;
}

void CameraControl::Change_FollowPlayer(bool followPlayer_arg) {
  if (followPlayer_arg) {
    camSize = camSize_min;
    followPlayer = true;
    return;
  }
  followPlayer = false;
  if (!bossLevel) {
    zoomOutAngle = 0.7853982f;
    player_floor = avatarFloor();
  }
}

void CameraControl::DeathCamAngle() {
  playerAlive = false;
  followPlayer = true;
  camSize = camSize_death;
  stopAllRoutines();
  engine().time().setTimeScale(1);
}

void CameraControl::CameraPosReset() {
  if (player) transform()->setPosition(avatarPosition() + cameraOffset);
}

void CameraControl::Set_Perspective_True(bool mode) {
  cameraOffset = mode ? tv::Vec3(-10, 10, -10) : tv::Vec3(-13.5f, 15, -13.5f);
}

void CameraControl::Persp_Test() {}

void CameraControl::setupOverview() {}

tv::Routine CameraControl::ShowText(std::string text_col, tv::Vec3 colPos, int fontSize, tv::Vec3 angle, tv::Vec3 offset) {
  (void)text_col;
  (void)colPos;
  (void)fontSize;
  (void)angle;
  (void)offset;
  co_return;
}

void CameraControl::ZoomOut() {
  if (transitioning) return;
  transitioning = true;
  const bool opening = !showingOverviewScreen;
  showingOverviewScreen = !showingOverviewScreen;
  startRoutine(overviewSlide(opening));
}

tv::Routine CameraControl::overviewSlide(bool opening) {
  (void)opening;
  transitioning = false;
  co_return;
}
