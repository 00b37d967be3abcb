/*
 * Eases the camera toward targets held in shared fields: camSize is the size to reach,
 * cameraOffset the place relative to the avatar, and followPlayer, bossLevel and playerAlive
 * choose how lateUpdate() uses them. awake() settles the sizes and builds the overview pieces,
 * then start() scales the offset and places the camera. Most public methods just change these
 * fields and leave the motion to lateUpdate(). The overview slide and the typed text run as
 * routines beside it, on their own camera and canvas.
 */
#include "core/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "core/AudioScript.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"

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
  cam = getComponent<tv::Camera>();
  asciiEffect = getComponent<tv::AsciiEffect>();
  input_script = getComponent<Input_script>();
  player = e.findWithTag("Player");
  if (player) player_script = player->getComponent<CubeMover>();
  if (tv::GameObject* zoom = e.find("ZoomButton")) zoom->setActive(false);

  camSize = camSize_min = ChosenSize(PrefKeys::orthoSize.get(e.prefs()));
  // This and camSize_death replace whatever the scene holds for them.
  camSize_max = 20;
  camSize_death = 3;
  if (cam) cam->orthographicSize = camSize;
  // Has to follow the size set above: the overview camera takes the rig's orthographicSize plus 3,
  // so 8 gives 11.
  setupOverview();
}

void CameraControl::start() {
  tv::Engine& e = engine();
  followPlayer = true;
  const bool dream = input_script && input_script->CheckDreamMode();
  const float distance = dream ? 20.0f : cameraDistance;
  // Only the direction of the offset is kept. The default (-13.5, 15, -13.5) is about 24.3 long,
  // and at distance 20 it becomes about (-11.1, 12.4, -11.1).
  cameraOffset = tv::math::normalizeSafe(cameraOffset) * distance;
  if (player) transform()->setPosition(avatarPosition() + cameraOffset);
  if (tv::GameObject* audio = e.findWithTag("AudioFolder")) audioScript = audio->getComponent<AudioScript>();
  player_floor = avatarFloor();
}

// Without an avatar this returns the point the camera already sits at its offset from, so gliding
// to avatarPosition() + cameraOffset leaves the camera where it is.
tv::Vec3 CameraControl::avatarPosition() const {
  return player ? player->transform().position() : transform()->position() - cameraOffset;
}

tv::GameObject* CameraControl::avatarFloor() const {
  return player_script ? player_script->GetClosestSquareFloor() : nullptr;
}

void CameraControl::lateUpdate() {
  tv::Camera* camera = cam.get();
  tv::Transform* t = transform();
  // The share of the remaining gap closed in this frame, about 0.083 at 60 frames per second. Size
  // and position both use it.
  const float k = engine().time().unscaledDeltaTime() * 5;
  // Runs before the branches below choose camSize, so a size they set starts to show in the next
  // frame.
  if (camera) camera->orthographicSize = tv::math::lerp(camera->orthographicSize, camSize, k);

  if (!camera || camera->orthographic) {
    // The clamp applies only to a living avatar; otherwise camSize_death of 3 would be raised to
    // camSize_min straight away.
    if (followPlayer) {
      // The lower bound is tested first, so a chosen size above the maximum shows the maximum.
      if (playerAlive) camSize = std::min(std::max(camSize, camSize_min), camSize_max);
      t->setPosition(tv::math::lerp(t->position(), avatarPosition() + cameraOffset, k));
      t->setEulerAngles(camRotationAngle);
    } else if (bossLevel) {
      camSize = kBossSize;
    } else {
      // Looked up every frame, because the avatar may stand on another tile while this view is
      // open.
      player_floor = avatarFloor();
      camSize = kWorldViewSize;
      const tv::Vec3 tile = worldViewCentre();
      t->lookAt(tile + zoomCenterOffset);
      const float a = zoomOutAngle;
      // The seat is 23.593 from the tile on the ground plane, along the bearing zoomOutAngle. At
      // 0.7853982 sine and cosine are both about 0.7071, so it lies at about (-16.7, 23.2, -16.7)
      // from the tile.
      const tv::Vec3 seat = tile + tv::Vec3(-23.593f * std::sin(a), 23.2f, -23.593f * std::cos(a));
      t->setPosition(tv::math::lerp(t->position(), seat, k * 0.5f));
    }
    // Overrides the size chosen while following, so a boss level uses kBossSize whether or not the
    // camera follows the avatar.
    if (bossLevel) camSize = kBossSize;
    return;
  }

  // Perspective: the world view has no place here.
  followPlayer = true;
  if (!bossLevel) {
    t->setPosition(tv::math::lerp(t->position(), avatarPosition() + cameraOffset, k));
  } else if (!player_script || !player_script->alive) {
    // The offset is shortened to 15 before it is used, which brings the camera closer once the
    // avatar is dead.
    cameraOffset = tv::math::normalizeSafe(cameraOffset) * 15.0f;
    t->setPosition(tv::math::lerp(t->position(), avatarPosition() + cameraOffset, k));
  } else {
    // Without a boss object the midpoint falls on the avatar itself, and the camera simply
    // follows.
    const tv::Vec3 boss = bossBody_obj ? bossBody_obj->transform().position() : avatarPosition();
    const tv::Vec3 mid = (avatarPosition() + boss) * 0.5f;
    t->setPosition(tv::math::lerp(t->position(), mid + cameraOffset, k));
    // Brings the offset back to cameraDistance for the next frame, undoing the 15 that the branch
    // above may have left.
    cameraOffset = tv::math::normalizeSafe(cameraOffset) * cameraDistance;
  }
}

tv::Vec3 CameraControl::worldViewCentre() const {
  // Without a known floor tile the world view centres on the avatar.
  return player_floor ? player_floor->transform().position() : avatarPosition();
}

// Going back to the avatar restores the chosen size. Leaving it fixes the bearing and turns the
// camera to the tile at once, while lateUpdate() glides the position and size over the following
// frames.
void CameraControl::Change_FollowPlayer(bool followPlayer_arg) {
  tv::AsciiEffect* ascii = asciiEffect.get();
  if (followPlayer_arg) {
    camSize = camSize_min;
    if (ascii) ascii->setEnabled(false);
    followPlayer = true;
    return;
  }
  if (ascii) {
    ascii->setEnabled(true);
    ascii->blend = 0.1f;
  }
  followPlayer = false;
  if (!bossLevel) {
    zoomOutAngle = 0.7853982f;
    player_floor = avatarFloor();
    transform()->lookAt(worldViewCentre() + zoomCenterOffset);
  }
}

// CubeMover calls this on every physics step of a death, so it has to bear repetition: each call
// writes the same values.
void CameraControl::DeathCamAngle() {
  playerAlive = false;
  followPlayer = true;
  camSize = camSize_death;
  stopAllRoutines();
  // A slide cut short must not leave the overview locked for the rest of the level.
  transitioning = false;
  engine().time().setTimeScale(1);
}

void CameraControl::CameraPosReset() {
  if (player) transform()->setPosition(avatarPosition() + cameraOffset);
}

void CameraControl::Set_Perspective_True(bool mode) {
  if (cam) cam->orthographic = !mode;
  // These offsets are used at their full length, about 17.3 and 24.3, until something rescales
  // them; start() and the perspective boss branches of lateUpdate() do so.
  cameraOffset = mode ? tv::Vec3(-10, 10, -10) : tv::Vec3(-13.5f, 15, -13.5f);
}

void CameraControl::Persp_Test() {
  if (!cam) return;
  if (cam->orthographic) {
    cam->orthographic = false;
    // The perspective branch of lateUpdate() sets no rotation, so this pitch of 65 degrees stays.
    // Orthographic following writes camRotationAngle over the rotation every frame.
    transform()->setLocalEulerAngles(tv::Vec3(65, 45, 0));
    cameraOffset = tv::Vec3(-4.5f, 14, -4.5f);
  } else {
    cam->orthographic = true;
    transform()->setLocalEulerAngles(tv::Vec3(37.8413f, 45, 0));
    cameraOffset = tv::Vec3(-13.5f, 15, -13.5f);
  }
}

void CameraControl::setupOverview() {
  tv::Engine& e = engine();
  // Made with the rig, so ZoomOut and ShowText always have their pieces.
  tv::GameObject* camObj = e.instantiate("overviewCam", origin, tv::Quat(1, 0, 0, 0));
  overviewCam_obj = camObj;
  if (camObj) overviewCamera = camObj->getComponent<tv::Camera>();
  tv::GameObject* cube = e.instantiate("overviewCube", transform());
  overviewCube_obj = cube;
  if (cube) {
    cube->transform().setLocalPosition(tv::Vec3(5.6f, 0, 10));
    cube->transform().setLocalEulerAngles(tv::Vec3(90, 0, 0));
    // Zero is the closed size, from which overviewSlide() grows the cube.
    cube->transform().setLocalScale(tv::Vec3(0));
    cube->setActive(false);
  }
  tv::GameObject* canvas = e.instantiate("overviewCanvas");
  overviewCanvas_obj = canvas;
  if (canvas && canvas->transform().childCount() > 0)
    overviewText = canvas->transform().child(0)->gameObject()->getComponent<tv::Text>();
  if (overviewCamera) {
    overviewCamera->orthographicSize = (cam ? cam->orthographicSize : camSize) + 3;
    // An x of 1 is the closed position; overviewSlide() brings it toward 0 to open the picture.
    overviewCamera->rect = tv::Vec4(1, 0, 1, 1);
    overviewCamera->setEnabled(false);
  }
  if (!camObj || !cube || !canvas) e.log().warn("CameraControl: overview pieces missing; the overview picture is off");
}

// text_col is taken by value because the routine outlives the call that starts it, and a reference
// could dangle during the waits.
tv::Routine CameraControl::ShowText(std::string text_col, tv::Vec3 colPos, int fontSize, tv::Vec3 angle,
                                    tv::Vec3 offset) {
  tv::Engine& e = engine();
  tv::Text* text = overviewText.get();
  if (!overviewCanvas_obj || !text) {
    e.log().warn("CameraControl: no overview canvas to type on");
    co_return;
  }
  tv::Transform& ct = overviewCanvas_obj->transform();
  // The height comes from the avatar and not from colPos: with the avatar at y 1 and offset.y 0.5,
  // the canvas sits at 0.95.
  ct.setPosition(tv::Vec3(colPos.x, offset.y + avatarPosition().y - 0.55f, colPos.z));
  ct.setEulerAngles(angle);
  text->fontSize = fontSize;
  text->text.clear();
  co_await tv::wait::seconds(e.time().deltaTime());
  // Made before it is awaited: temporaries with destructors inside a co_await are not safe with
  // every compiler.
  tv::Routine typing = typed::TypeText([text_col] { return text_col; },
                                       [this](const std::string& s) {
                                         // Checked for every piece of text, since the canvas may
                                         // be destroyed while the typing is under way.
                                         if (!overviewText) return false;
                                         overviewText->text = s;
                                         if (audioScript) audioScript->PlayTyping();
                                         return true;
                                       },
                                       typed::Pace::Scaled(2 * e.time().fixedDeltaTime()));
  co_await std::move(typing);
}

// A call during a slide is dropped. showingOverviewScreen flips before the slide starts, so it
// names the state being moved to, not the one on screen.
void CameraControl::ZoomOut() {
  if (transitioning) return;
  transitioning = true;
  const bool opening = !showingOverviewScreen;
  showingOverviewScreen = !showingOverviewScreen;
  startRoutine(overviewSlide(opening));
}

tv::Routine CameraControl::overviewSlide(bool opening) {
  tv::Camera* oc = overviewCamera.get();
  tv::GameObject* cube = overviewCube_obj.get();
  if (opening) {
    if (cube) cube->setActive(true);
    if (oc) oc->setEnabled(true);
  }
  const float xTarget = opening ? 0.0f : 1.0f;
  const float sTarget = opening ? -5.0f : 0.0f;
  // Each step moves a share f of what is left, so the slide gathers speed. Closing has an eleventh
  // step with f = 1 and lands exactly on its targets. Opening ends at f = 0.9, which leaves 0.9 x
  // 0.8 x ... x 0.1 of the gap, about 0.00036.
  const int steps = opening ? 10 : 11;
  for (int i = 0; i < steps; ++i) {
    const float f = static_cast<float>(i) / 10.0f;
    // The references are read again on each step, because either object may have been destroyed
    // during the wait.
    if (oc = overviewCamera.get(); oc) oc->rect = tv::Vec4(tv::math::lerp(oc->rect.x, xTarget, f), 0, 1, 1);
    if (cube = overviewCube_obj.get(); cube) {
      const float s = tv::math::lerp(cube->transform().localScale().x, sTarget, f);
      cube->transform().setLocalScale(tv::Vec3(s, 1, -s));
    }
    co_await tv::wait::seconds(engine().time().fixedDeltaTime());
  }
  if (!opening) {
    // Switched off only after the last step, so the picture stays visible while it slides away.
    if (oc = overviewCamera.get(); oc) oc->setEnabled(false);
    if (cube = overviewCube_obj.get(); cube) cube->setActive(false);
  }
  transitioning = false;
}
