#pragma once
// The input hub on the camera object tagged "MainCamera". It turns a tap, the on-screen stick,
// keys or a game pad into the avatar's move target (raycastPoint), records the avatar's past,
// charges the rewind meter and runs the rewind: time stops and two sliders pick a past frame for
// the avatar and for the world.
#include <memory>
#include <string>
#include <vector>

#include "core/RewindHistory.h"
#include "core/RewindHud.h"
#include "core/RewindRoster.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
class CameraControl;
class PlayerSkills;
class UI_script;
class AudioScript;
class Ambience_B;
class hackButton;
class Gameplay_UI_script;
class Joystick;
class WheelyBoss_script;
class HackableMonolith;
class introTimer;
class CirclingTovikas_folder_script;
class doorScript;
class GlitchEffect;
namespace tv {
class AudioSource;
class BloomEffect;
class Button;
class Camera;
class CapsuleCollider;
class Image;
class LensAberrationEffect;
class LineRenderer;
class Material;
class NavMeshAgent;
class NoiseAndScratchesEffect;
class RectTransform;
class Slider;
class Text;
struct Sprite;
}  // namespace tv

class Input_script : public tv::Behaviour {
 public:
  // History length before the first ResetPastFrames, which participants sizing themselves
  // early may read.
  static constexpr int kUnsizedPastFrames = 600;
  static constexpr float kStep = 0.01666667f;
  static constexpr float kRecallExitDelay = 0.3f;  // real seconds before the button ends a rewind
  static inline float recallFrameCount = 30;
  static inline float chargeAmount = 0.5f;

  // Move target.
  tv::Vec3 raycastPoint{0};
  tv::Vec3 dummyPoint{0};
  bool movePlayer = true;
  int layerMask = 256;
  bool mouseMode = true;
  bool mobileJoystick = false;
  bool joystickConnected = false;
  tv::Ref<tv::GameObject> joystickCanvas;
  tv::Ref<Joystick> joystick_comp;
  tv::Quat controllerOffsetQ = tv::math::euler(0, 45, 0);
  tv::Vec2 touchPoint{0};
  bool touching = false;
  int touchCount = 0;
  bool UIhovering = false;
  bool endUIHovering = false;
  bool levelEnded = false;

  // Target marker.
  std::string targetGraphic = "targetMarker";  // template copied at creation
  tv::Ref<tv::GameObject> targetGraphicObj;
  tv::Ref<tv::GameObject> targetGraphicImg;
  float targetGraphicSpinRate = 0;
  tv::Vec3 targetGraphicOffset{0};

  // HUD.
  std::vector<tv::Ref<tv::GameObject>> gameplayButtons;
  std::vector<tv::Ref<Gameplay_UI_script>> gameplay_UI_script_group;
  std::vector<tv::Ref<tv::RectTransform>> gameplayButtons_rect_group;
  tv::Ref<tv::GameObject> Rewind_obj, Hushtime_obj, Decoy_obj;
  tv::Ref<tv::Button> RewindButton_Comp, HushtimeButton_comp, DummyButton_Comp;
  tv::Ref<tv::Image> RewindButton_img_comp, rewindButton_backgroundImg_comp, HushtimeButton_img_comp;
  std::vector<tv::Ref<tv::RectTransform>> rewindButton_img_rects;
  tv::Ref<tv::Text> onDeviceConsole_textComp;
  tv::Ref<tv::Image> slowmo_timer_img_comp;
  tv::Ref<tv::GameObject> hackButton_obj;
  tv::Ref<hackButton> hackButton_script;

  // The avatar and the rig.
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<PlayerSkills> skill_script;
  tv::Ref<tv::CapsuleCollider> player_col;
  tv::Ref<tv::NavMeshAgent> playerAgent;
  tv::Ref<tv::Camera> cam;
  tv::Ref<CameraControl> camControl;
  tv::Ref<tv::LensAberrationEffect> lensAberr;
  tv::Ref<tv::NoiseAndScratchesEffect> noiseAndScratches;
  tv::Ref<UI_script> ui_script;
  tv::Ref<AudioScript> audio_script;
  tv::Ref<Ambience_B> ambience_script;
  int level = 0;
  bool dreamMode = false;
  bool lowPowerMode = false;
  bool autoSlowMo = true;
  // The prologue holds its own slow time from its start to its hand-over; a sighting meanwhile
  // still flashes and makes the avatar run, but leaves the time scale alone.
  bool prologueShown = false;
  bool inputScript_detected = false;             // seen within the last moments; the avatar runs
  float lensAberrTimer = 100;                    // real seconds since the avatar was last seen
  static inline float lensAberrTimerThresh = 3;  // the flash's effect is off from this age on
  static inline float slowmoTimerThresh = 0.4f;  // sightings younger than this slow time
  float slowmo_timer = 1;                        // slow-motion allowance, held full
  tv::Ref<GlitchEffect> glitchEffect_comp;
  tv::Ref<tv::BloomEffect> bloom_opt;

  // Rewind.
  int pastFrames = kUnsizedPastFrames;
  RewindHistory<tv::Vec3> playerPastPositions;
  RewindHistory<tv::Vec3> playerPastRotations;
  bool recalling = false;
  float recallButtonTimer = 0;
  float local_recallVal = 1, global_recallVal = 1;
  bool recallSetting_global_bool = true;
  bool showPastGhost = false;
  bool robotDanceBool = false;
  tv::Ref<tv::Slider> recallSlider, recallSlider2;
  std::shared_ptr<tv::Sprite> rewind_sprite, play_sprite;

  // Participants that register themselves; the rest the roster finds in the scenes.
  tv::Ref<WheelyBoss_script> boss_script;
  std::vector<tv::Ref<HackableMonolith>> monolith_scripts;
  tv::Ref<introTimer> introTimerScript;
  tv::Ref<CirclingTovikas_folder_script> circling_tovikas_script;
  tv::Ref<doorScript> doorScript_component;
  // The rewind's HUD pieces, found and drawn for this hub.
  RewindHud hud{*this};
  // Every participant, and the rewind's and the restart's calls on them.
  RewindRoster roster{[this](std::vector<RewindParticipant*>& out) { registeredParticipants(out); }};

  // Rewind meter.
  float recallMeter = 1;
  float recallMeterThreshold = 0.95f;
  float recallChargeTime = 6;
  tv::Color recallColor_charging{0.85f, 0, 0, 1};
  tv::Color recallColor_ready{1, 1, 1, 1};
  float recallMeterNumColor_LerpVal = 1;
  tv::Ref<tv::RectTransform> recallMeterNum_rectTrans;
  tv::Ref<tv::Text> recallMeterNum_text;
  tv::Ref<tv::GameObject> rewind_ghost_obj, rewind_ghost_obj_2;
  int numberOfGhostTrailDots = 90;
  tv::Ref<tv::LineRenderer> pastLocLR;
  std::shared_ptr<tv::Material> dottedLineMaterial;

  // Slow motion and sounds.
  std::vector<tv::Ref<tv::AudioSource>> audiosources;
  bool audioSources_updated = false;  // false while a section streaming run is under way
  float recall_audio_speed = -2;
  std::string localGlobal_localBolded = "<b>LOCAL</b>\nGLOBAL";
  std::string localGlobal_globalBolded = "LOCAL\n<b>GLOBAL</b>";

  // Input.
  void Set_Joystick_OR_Tap();
  void SetActiveMobileJoystick(bool on);
  void SetControllerOffset(tv::Vec3 euler) { controllerOffsetQ = tv::math::euler(euler); }
  void RecheckGameplayButton();
  void CheckAchievementAbilities() { RecheckGameplayButton(); }
  void IgnoreClick();
  void ResetPositionToCurrentPos();
  void CalcRay(tv::Vec3 screenPos, bool movePlayer_arg);
  bool CheckDreamMode() const { return dreamMode; }

  // Rewind.
  int GetPastFrames() const { return pastFrames; }
  static float GetRecallFrameCount() { return recallFrameCount; }
  void ResetPastFrames();
  void UpdateObjectArrays();
  void Listen_RecallButton();
  void ExitRecall(bool recallButton_exit);
  void Change_RewindValues(tv::Vec3 playerStartVal, tv::Vec3 playerDestVal);
  void Stop_rewindTutorial() {}
  void ChangeRecallSetting();

  // Meter.
  void Zero_RecallMeter() { recallMeter = 0; }
  void Full_RecallMeter() { recallMeter = 1; }
  void RechargeRecallMeter_Hacked();

  // Slow motion on detection, restart, glitch bursts and level stepping.
  void ManipulateTime(bool slower);
  // A glitch growing stronger over `glitchTimer` seconds of game time.
  void StartGlitch_Coroutine(float glitchTimer);
  void DeathGlitch() {}
  void RestartLevel();
  void NextLevel();
  void PrevLevel();
  void Local_Global_string_localize();
  void Reset_AudioSpeed();
  void SetAudioSources();
  void SetAudioPitch(float pitch);
  void Set_Recall_Audio_Speed(float speed) { recall_audio_speed = speed; }
  void EnableHackButton();
  void EnableRewindButton();
  void Bloom_Opt_OnOff(bool on);
  void ResetAgent();
  void SetAgentState(bool on);
  CubeMover* Return_PlayerScript() const { return player_script.get(); }

  // The frame a slider value picks from the avatar's and the world's histories.
  int FrameForSlider(float v) const { return RewindFrameForSlider(pastFrames, v); }

  int executionOrder() const override { return -1000; }
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;

 private:
  void registeredParticipants(std::vector<RewindParticipant*>& out) const;
  void recordAvatar();
  void chargeMeter();
  tv::Routine recallRoutine();
  tv::Routine glitchBurst(float glitchTimer);
  void steerFromKeysAndPad();
  void glideAudioPitch();
  void steerFromStick();
  tv::Vec3 joystickOutput() const;
  bool isMobile() const;
  void showMarker(bool on);

  tv::RoutineHandle recallHandle_;
  int prevAvatarFrame_ = 0, prevWorldFrame_ = 0;
  void scanTouches();
  void detectionStep();
  void echoPadButtons();
  void spinMarker();
  bool playerAgentMoving() const;
  void setScreenEffects(bool on);

  // The slider values while no slider widgets exist (a level without a HUD).
  float avatarSliderValue_ = 1, worldSliderValue_ = 1;

 public:
  // Slider access used by the rewind and by pad scrubbing.
  float AvatarSliderValue() const;
  float WorldSliderValue() const;
  void SetAvatarSliderValue(float v);
  void SetWorldSliderValue(float v);
};
