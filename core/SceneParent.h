#pragma once
// The continuous campaign's streaming (one, on the base scene's object tagged "SceneParent").
// It keeps the section of the saved checkpoint and its two neighbours loaded: all three at once
// when the level opens, then, each time the player reaches a new checkpoint, by asynchronous
// loads and unloads, and once the set has settled it has the camera's hub and the avatar collect
// the objects of the loaded sections again.
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Input_script;
class CubeMover;

class SceneParent : public tv::Behaviour {
 public:
  static constexpr int kLastStreamedSection = 28;  // split_29 is the robot-dance dream
  static constexpr int kLastSection = 29;

  int checkpointNumber = 0;
  tv::Ref<Input_script> cam_input_script;
  tv::Ref<CubeMover> playerScript;
  tv::Ref<tv::GameObject> cameraObj;
  tv::Ref<Input_script> input_script;

  static std::string SectionName(int n) { return "split_" + std::to_string(n); }

  // A checkpoint was entered: one streaming run around the saved checkpoint.
  void ActivateSceneObj();
  // The boss arena needs neither its neighbours nor the dream.
  void StartDeactivateBeforeBoss();
  void LoadScene_StartUp();

  void awake() override;

 private:
  tv::Routine LoadScene_Async();
  tv::Routine DeactiveScenes_BeforeBoss();
  tv::Routine settleInitialLoad(int cp);
  int spawnCheckpoint();
  void recollect();
  bool neighboursLoaded(int cp);
  bool farSectionLoaded(int cp) const;
  bool isLoaded(int n) const;

  int generation_ = 0;
  std::set<std::string> reportedMissing_;
};
