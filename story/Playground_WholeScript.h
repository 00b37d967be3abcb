#pragma once
// The playground dream's sequence, on its root beside backToReality. Once every figure jerks
// (the avatar has come near each dim one) the playground goes black, then red while vines and a
// tree grow and the swings stop, and a 7 s countdown takes the avatar back. Two ambience tracks
// alternate meanwhile. When the avatar is back it gives the level its camera and sound again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AudioScript;
class backToReality;
class FloorVines;
class GrowVinesOnMesh;
class Limb_Jerking_script;
class SwingScript;
namespace tv {
class AudioSource;
class Camera;
class Light;
}  // namespace tv

class Playground_WholeScript : public tv::Behaviour {
 public:
  static constexpr float kCountdown = 7;
  static constexpr float kFarClip = 800, kNearClip = 5;

  std::vector<tv::Ref<GrowVinesOnMesh>> VineChildren;
  std::vector<tv::Ref<SwingScript>> swingScripts;
  tv::Ref<tv::GameObject> growingTree;
  std::vector<tv::Ref<FloorVines>> floorVine_scripts;
  tv::Ref<tv::Light> playgroundLighting;
  tv::Ref<tv::Camera> mainCam_comp;
  std::vector<tv::Ref<tv::GameObject>> normal_playgroundTovikas;
  tv::Ref<tv::GameObject> circlingTovikas_folder, runningTovikas_folder;
  std::vector<tv::Ref<Limb_Jerking_script>> limb_jerking_scripts;
  tv::Ref<tv::AudioSource> impact_asource;
  tv::Ref<tv::GameObject> bgm, audioFolder, player;
  tv::Ref<AudioScript> audioScript;
  std::vector<tv::Ref<tv::AudioSource>> ambiences;  // two
  tv::Ref<backToReality> btr_script;

  void awake() override;
  void update() override;
  // Looks 1 (blackout), 2 (red growth), 3 and 4 (nothing calls them); others do nothing.
  void TriggerState(int stateNum);
  // True when every figure jerks (and there is at least one); false at the first that does not.
  static bool AllJerking(const std::vector<tv::Ref<Limb_Jerking_script>>& figures, bool last);

 private:
  tv::Routine Sequence();
  void restoreLevel();
  // What the level had before the dream changed it.
  float levelNearClip_ = 0.3f;
  tv::Color levelBackground_{0, 0, 0, 1};
  bool folderSwitchedOff_ = false, restored_ = false;
};
