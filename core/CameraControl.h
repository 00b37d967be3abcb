#pragma once
// The camera rig on the object tagged "MainCamera". It glides after the avatar at a fixed
// offset and angle, at the size the player chose; zooms in on a death; shows the avatar's floor
// tile from a fixed bearing while the world rewind slider moves; frames the boss and the avatar
// together; and types world-space texts. All gliding is on real time, so it keeps moving while
// time is stopped.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Input_script;
class CubeMover;
class AudioScript;
namespace tv {
class AsciiEffect;
class Camera;
class Text;
}  // namespace tv

class CameraControl : public tv::Behaviour {
 public:
  static constexpr float kMinChosenSize = 8;
  static constexpr float kWorldViewSize = 14;
  static constexpr float kBossSize = 16;

  tv::Vec3 cameraOffset{-13.5f, 15, -13.5f};
  float cameraDistance = 20;
  tv::Vec3 camRotationAngle{37.8413f, 45, 0};
  float camSize = kMinChosenSize;
  float camSize_min = kMinChosenSize;
  float camSize_max = 20;
  float camSize_death = 3;
  bool playerAlive = true;
  bool followPlayer = true;
  bool bossLevel = false;
  tv::Ref<tv::GameObject> bossBody_obj;
  float zoomOutAngle = 0.7853982f;
  tv::Vec3 zoomCenterOffset{0, 2, 0};
  bool showingOverviewScreen = false;
  bool transitioning = false;
  tv::Vec3 origin{0};

  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::GameObject> player_floor;
  tv::Ref<Input_script> input_script;
  tv::Ref<AudioScript> audioScript;
  tv::Ref<tv::Camera> cam;
  tv::Ref<tv::AsciiEffect> asciiEffect;

  // Overview picture pieces, made at the rig's creation.
  tv::Ref<tv::GameObject> overviewCam_obj, overviewCube_obj, overviewCanvas_obj;
  tv::Ref<tv::Camera> overviewCamera;
  tv::Ref<tv::Text> overviewText;

  // The camera size the player chose, from the saved "orthoSize" (never below 8).
  static float ChosenSize(float savedOrthoSize);

  void Change_FollowPlayer(bool followPlayer_arg);
  void DeathCamAngle();
  void CameraPosReset();
  void set_bossLevel() { bossLevel = true; }
  void Cancel_bossLevel() { bossLevel = false; }
  void Set_Perspective_True(bool mode);
  tv::Routine ShowText(std::string text_col, tv::Vec3 colPos, int fontSize, tv::Vec3 angle, tv::Vec3 offset);
  void ZoomOut();
  void Persp_Test();

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  tv::Routine overviewSlide(bool opening);
  void setupOverview();
  tv::Vec3 avatarPosition() const;
  tv::GameObject* avatarFloor() const;
  tv::Vec3 worldViewCentre() const;
};
