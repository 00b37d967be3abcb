#pragma once
// One checkpoint: a trigger volume among the children of the checkpoint loader. The player
// entering it saves its index and streams the sections around it; whatever leaves a boss
// checkpoint starts the boss framing and fades the music out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Checkpoint_Loader_system;
class CubeMover;
class UI_script;
class Input_script;
class CameraControl;
class SceneParent;

class Checkpoint_script : public tv::Behaviour {
 public:
  static constexpr int kFrameCap = 100;
  static constexpr int kStreamAfterFrames = 50;   // the checkpoint spawned on does not stream
  static constexpr float kFadeStep = 1.0f / 180;  // music volume per real 1/60 s

  int loadNumber = 0;
  tv::Ref<Checkpoint_Loader_system> check_point_loader_system_script;
  tv::Ref<CubeMover> player_script;
  tv::Ref<UI_script> ui_script_instance;
  tv::Ref<Input_script> cam_input_script;
  tv::Ref<CameraControl> cam_control_script;
  tv::Ref<SceneParent> sceneParent_script;
  bool bossLevelStart = false;
  bool disableButtons_bool = false;
  std::vector<tv::Ref<tv::GameObject>> disableButtons_obj;
  int frameCounter = 0;
  bool sceneLoad_command_sent = false;

  void Start_BossLevel();
  void Cancel_BossLevel();
  tv::Routine TurnDownBGM();
  void setLoadNumber(int n) { loadNumber = n; }

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;
  void onTriggerExit(tv::Collider& other) override;
};
