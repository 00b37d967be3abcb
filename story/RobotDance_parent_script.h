#pragma once
// The robot-dance dream behind station 15: brings the avatar onto the dark dance floor, and when
// it steps into the trigger runs the timed show (robots puff in and dance, drones sink lit,
// flashing background, grey glitch, swelling skeletons, text art) before sending the avatar back
// and unloading the scene. The same scene is a late campaign section: past checkpoint 24 the
// controller does nothing but keep the music off near the boss.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "story/DreamTeleport.h"

namespace tv {
class AsciiEffect;
class AudioSource;
class Camera;
class CapsuleCollider;
class GrayscaleEffect;
class Light;
class NavMeshAgent;
}  // namespace tv
class Ambience_B;
class CubeMover;
class DroneDance_script;
class GlitchEffect;
class Grayscale_glitch;
class Input_script;
class LightShow;
class Rotate_Obj;
class robotdance;

class RobotDance_parent_script : public tv::Behaviour {
 public:
  static tv::Vec3 Arrival() { return tv::Vec3(1586.4f, 0.64241f, 80); }
  static constexpr int kFirstGroup = 16;
  static constexpr int kLastCheckpoint = 24;  // later checkpoints use the scene as a plain section
  static inline float secondsToTeleport = 2;

  tv::Ref<tv::CapsuleCollider> capsule_col;
  tv::Ref<tv::AudioSource> robotDance_asource, clockToDream;
  std::vector<tv::Ref<Rotate_Obj>> rotate_tri_obj_scripts;
  std::vector<tv::Ref<robotdance>> robot_dance_scripts;
  std::vector<tv::Ref<DroneDance_script>> drone_dance_scripts;
  tv::Ref<tv::Light> light_comp;
  tv::Ref<LightShow> light_show_script;
  bool started = false;
  float lightSineValue = 0;
  tv::Ref<tv::Camera> cam;
  tv::Ref<Input_script> cam_input;
  tv::Ref<GlitchEffect> glitch;
  tv::Ref<Grayscale_glitch> grayscale_glitch_script;
  tv::Ref<tv::GrayscaleEffect> grayscale_component;
  tv::Ref<tv::AsciiEffect> textArt;  // the camera's text-art effect
  tv::Ref<tv::GameObject> turretGroup, danceBotGroup, exitBlock, nextLevelBlock;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::NavMeshAgent> player_agent;
  tv::Vec3 teleport_destination{0};
  std::vector<tv::Ref<tv::AudioSource>> all_audioSources;
  std::vector<float> audiosource_origVolume;
  tv::Ref<Ambience_B> ambienceScript;
  tv::Ref<tv::AudioSource> bgmSource;
  tv::Ref<tv::GameObject> audioFolder;
  int songPhase = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

  bool inert() const { return inert_; }
  tv::Routine StartRobotDance();
  void Reset_RobotDance();
  void FetchAudioSources_RememberVolumes();
  void BackToOrigVolume();
  tv::Routine VolumeDecrease();
  tv::Routine GradientCamBackgroundColour();
  tv::Routine ChangeCameraBackgroundColour();
  tv::Routine TeleportPlayerToPosition();

 private:
  void SetSourceVolumes(float share);
  DreamTeleport teleport_;
  tv::RoutineHandle gradient_, colours_;
  bool inert_ = false;
};
